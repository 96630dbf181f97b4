#pragma once

#include "records/record.h"
#include "search/searchdesign.h"

class QWidget;

namespace agreements {

// The client and the vehicle search as the agreement editor's import buttons
// open them (caller word "rent_receipts"): the searches of the two editors,
// with the hand-back that brings the chosen driver or vehicle into the
// agreement. The agreements own it, so the two editors know nothing of them.
const search::SearchDesign &driverImportSearch();
const search::SearchDesign &vehicleImportSearch();

// What a client or a vehicle chosen in a search window brings into the
// agreement being written: the driver's 13 fields or the vehicle's 9, by
// their shared names, replacing what the editor shows (also with empty
// text). Nothing else changes: not the number, not the position.
void importDriver(QWidget *agreementEditor, const records::Record &client);
void importVehicle(QWidget *agreementEditor, const records::Record &vehicle);

} // namespace agreements
