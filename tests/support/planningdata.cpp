/*
 * Makes agreement and vehicle records for the planning tests and writes them into the data
 * folder's fleet file and year files. rentalRecord fills named agreement fields and hands them to
 * agreementRecord, which adds defaults and encodes them with the agreement layout. vehicleRecord
 * does the same with the vehicle layout.
 */
#include "support/planningdata.h"

#include "records/layout.h"
#include "support/testsupport.h"

#include <QList>

namespace testing {

QByteArray agreementRecord(const std::map<std::string, QByteArray> &values)
{
    // These defaults fill fields the caller leaves out; a caller's value replaces a default under
    // the same key, and keys with no default are added.
    std::map<std::string, QByteArray> all{{"Company01", "Rent"}, {"Date", "01/03/2026"}, {"Make", "Fiat"}};
    for (const auto &[k, v] : values)
        all[k] = v;
    return encodeRecord(records::agreementLayout(), all, 'x');
}

QByteArray rentalRecord(const QByteArray &number, const QByteArray &plate, const QByteArray &pickUp,
                        const QByteArray &ret, const QByteArray &name, const QByteArray &odometerIn)
{
    // "01/03/2026 09:30" splits into "01/03/2026" and "09:30"; value() gives an empty array for a
    // missing part, so a date with no time leaves the time field empty.
    const QList<QByteArray> from = pickUp.split(' ');
    const QList<QByteArray> to = ret.split(' ');
    return agreementRecord({{"Number", number},
                            {"Name", name},
                            {"Plate", plate},
                            {"PickUpDate", from.value(0)},
                            {"PickUpTime", from.value(1)},
                            {"ReturnDate", to.value(0)},
                            {"ReturnTime", to.value(1)},
                            {"OdoIn", odometerIn}});
}

QByteArray vehicleRecord(const QByteArray &type, const QByteArray &make, const QByteArray &model,
                         const QByteArray &plate)
{
    return encodeRecord(records::vehicleLayout(), {{"Type", type}, {"Make", make}, {"Model", model}, {"Plate", plate}},
                        'y');
}

void writeFleet(const TempDataFolder &data, const QByteArray &records)
{
    writeFile(data.file(QStringLiteral("Vehicle_Fleet.pro")), records);
}

// The year names the file, so "2026" writes "2026.rnt" in the data folder.
void writeYear(const TempDataFolder &data, const QString &year, const QByteArray &records)
{
    writeFile(data.file(year + QStringLiteral(".rnt")), records);
}

} // namespace testing
