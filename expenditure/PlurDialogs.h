#pragma once
// What the multi-year dialogs share: the next free reference number of the plan, and running a
// dialog.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QString>
#include <functional>

class QObject;
class QPushButton;
class QVBoxLayout;

namespace corvan::movements {
class TDMGestGenerale;
}

namespace corvan::expenditure {

class TDMGestPlur;
class TPlurYearsBox;

// The highest reference number stored plus one, as read now (nothing reserves it); "" when it cannot
// be read.
QString NextReferenceNumber(TCVOraSession* session);

// Shows the dialog modally, or hands it to the tests' driver in place of the modal loop: 1 when it
// closed with OK, else 2.
template <class Dialog>
int RunDialog(Dialog& dialog, const std::function<int(Dialog&)>& driver)
{
    const int result = driver ? driver(dialog) : dialog.exec();
    return result == 1 || dialog.result() == 1 ? 1 : 2;
}

// The frame of the multi-year dialogs over a range of years: the group "Esercizio" under the
// dialog's own fields with the row "Conferma"/"Annulla" under it, the captions set again when the
// language changes, and the write over the range through PkGestPlur.
class TPlurDialog : public QDialog {
public:
    TPlurDialog(QWidget* parent, const char* name);

    const QString& Mode() const { return m_mode; }
    // "Conferma": false (the dialog stays open) when the data are incomplete or the write failed.
    virtual bool BtnConfermaClick() = 0;
    void BtnAnnullaClick();

    TPlurYearsBox* GBEsercizio = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    virtual void retranslateUi() = 0;
    void changeEvent(QEvent* event) override;
    // The group "Esercizio" at the end of `main`.
    void addYearsBox(QVBoxLayout* main);
    // The row's buttons to their handlers.
    void connectButtons();
    // `args` of the range through `insert` in "INSERIMENTO" (the key it gives into `key`), else
    // through `update` with the every-year flag first; closes with OK once written. False, with what
    // was typed kept, when the write failed (its diagnostic was shown).
    bool writeRange(const char* insert, const char* update, QStringList args, QString& key);

    TDMGestPlur* m_data;
    movements::TDMGestGenerale* m_dm;
    QString m_mode;
    bool m_syncing = false;
};

} // namespace corvan::expenditure
