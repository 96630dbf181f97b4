#pragma once

#include "ui/editor/editorwindow.h"

#include <cstddef>
#include <filesystem>

namespace records {
class Record;
}

class QLabel;

namespace agreements {

// The Rental Agreements window: one agreement of the year chosen in the year
// selection window at a time, numbered, typed, saved, duplicated and browsed
// in that year's file, whose full path the year selection window writes into
// the hidden label `lblFile`.
class TfrmRent_Receipts final : public ui::EditorWindow
{
    Q_OBJECT

public:
    explicit TfrmRent_Receipts(QWidget *parent = nullptr);

    // The year's record file as `lblFile` names it, its folder made sure to
    // exist.
    std::filesystem::path recordFile() const;

    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdNumerationClick();
    void cmdPreviewClick();
    void cmdPrintClick();
    void btnLogoClick();
    void cmdTrovaClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void impDriverClick();
    void impVehicleClick();
    void cmdPlanningClick();

    // Puts an agreement chosen elsewhere (the planning board) on screen at
    // its position in its year's file, as a search retrieval does, and
    // brings the window up in place of `from` when it is not shown.
    void showAgreement(const std::filesystem::path &file, const QString &year, const records::Record &record,
                       std::size_t position, QWidget *from);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::filesystem::path yearFile() const;
    QWidget *buildHeader(QWidget *parent);
    void FormShow();
    void newAgreementSteps();
    void duplicateSteps();
    void emptyAllButHeader();
    void writeHeaderLines();
    // The questions asked at Save before a clash, an expired licence or a
    // return before the pick-up; false when the user answered No.
    bool confirmBeforeSave();

    QLabel *m_file = nullptr;
};

} // namespace agreements
