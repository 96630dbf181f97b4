#pragma once

#include "search/searchdesign.h"

namespace fleet {

// The vehicle search window (caller word "fleet"; the agreement editor adds
// its own).
const search::SearchDesign &vehicleSearch();

} // namespace fleet
