#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

namespace testing {

class TempDataFolder;

// Agreement and vehicle records for the planning tests, laid out by
// encodeRecord as an independent writer would (fields padded with stray
// bytes). Dates and times are written "dd/mm/yyyy" and "hh:mm"; a
// "dd/mm/yyyy hh:mm" argument fills the date and the time field.
QByteArray agreementRecord(const std::map<std::string, QByteArray> &values);
QByteArray rentalRecord(const QByteArray &number, const QByteArray &plate, const QByteArray &pickUp,
                        const QByteArray &ret, const QByteArray &name = "Rossi", const QByteArray &odometerIn = "");
QByteArray vehicleRecord(const QByteArray &type, const QByteArray &make, const QByteArray &model,
                         const QByteArray &plate);

// Writes the fleet file and year files "<year>.rnt" of the data folder.
void writeFleet(const TempDataFolder &data, const QByteArray &records);
void writeYear(const TempDataFolder &data, const QString &year, const QByteArray &records);

} // namespace testing
