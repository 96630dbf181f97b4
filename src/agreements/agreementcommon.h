#pragma once

#include <QString>

#include <filesystem>

namespace agreements {

// The report of a settings value that could not be written.
QString settingsWriteFailure(const std::filesystem::path &file);

// The agreement editor's caption for a year, followed by the year.
inline const QString kYearCaption = QStringLiteral(" Carvello - Rental Agreements for the year ");

// The caller word with which the agreement editor opens the starting-number
// window.
inline const QString kCallerAgreements = QStringLiteral("ricevute");

} // namespace agreements
