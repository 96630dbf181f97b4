/*
 * Builds the client and vehicle searches that the agreement editor's import buttons open, and
 * copies a chosen record's fields into that editor. Each search is the other editor's own design
 * plus one hand-back under the caller word rent_receipts. That hand-back drops the position it is
 * given and calls importDriver or importVehicle. Those pass their fixed field-name list to the
 * editor's copyFields.
 */
#include "agreements/agreementimport.h"

#include "clients/clientsearch.h"
#include "fleet/vehiclesearch.h"
#include "ui/editor/editorwindow.h"

#include <string_view>

namespace agreements {

namespace {

constexpr std::string_view kDriverFields[] = {"Name",    "Gender",  "BirthDate", "BirthPlace", "MobilePhone",
                                              "Street",  "City",    "State",     "Zip",        "License",
                                              "IssDate", "ExpDate", "Authority"};
constexpr std::string_view kVehicleFields[] = {"Type",      "Make",     "Model", "Plate", "VIN",
                                               "Insurance", "Services", "Extra", "Daily"};

void import(QWidget *agreementEditor, const records::Record &record, std::span<const std::string_view> fields)
{
    // A caller that is not a ui::EditorWindow gets nothing copied, with no message.
    if (auto *editor = qobject_cast<ui::EditorWindow *>(agreementEditor))
        editor->copyFields(record, fields);
}

// The search of another editor, handing back to the agreement editor too.
search::SearchDesign withImport(search::SearchDesign design,
                                void (*importInto)(QWidget *agreementEditor, const records::Record &record))
{
    // The design arrives by value, so only this copy gains the hand-back and the other editor's
    // own search stays as it was.
    design.handBacks.append(
        {QStringLiteral("rent_receipts"),
         [importInto](QWidget *caller, const records::Record &record, std::size_t) { importInto(caller, record); }});
    return design;
}

} // namespace

const search::SearchDesign &driverImportSearch()
{
    // Built on the first call only and kept for the program's life; a function-local static is
    // initialised once even if two threads get here together.
    static const search::SearchDesign design = withImport(clients::clientSearch(), importDriver);
    return design;
}

const search::SearchDesign &vehicleImportSearch()
{
    static const search::SearchDesign design = withImport(fleet::vehicleSearch(), importVehicle);
    return design;
}

void importDriver(QWidget *agreementEditor, const records::Record &client)
{
    import(agreementEditor, client, kDriverFields);
}

void importVehicle(QWidget *agreementEditor, const records::Record &vehicle)
{
    import(agreementEditor, vehicle, kVehicleFields);
}

} // namespace agreements
