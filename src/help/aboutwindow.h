#pragma once

#include "ui/widgets/usewindow.h"

namespace help {

// The about window: the program's artwork, the link to the web site its
// caller names, with its globe, and "Chiudi".
class TfrmSplash final : public ui::UseWindow
{
    Q_OBJECT

public:
    TfrmSplash(QWidget *caller, const QString &webSite);

    void lnkWebClick();
    void btnChiudiClick();

private:
    QString m_webSite;
};

} // namespace help
