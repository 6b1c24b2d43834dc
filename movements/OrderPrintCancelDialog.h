#pragma once
// TOrderPrintCancelDialog: the dialog that gives one order, or a numbered range of the year's orders,
// back its unprinted state, for payment and collection orders alike. One order is refused when the
// caller says it was never printed; a range must name orders of the year, the first not above the
// last, and a range of one order is refused when that order itself was never printed.

#include "core/forms/AttributeDialog.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace corvan::movements {

class TOrderPrintCancelDialog : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // What differs by kind. The texts are QT_TRANSLATE_NOOP("corvan::movements::TOrderPrintCancelDialog", ...).
    struct Kind {
        const char* objectName; // "FormDlgAnnullaStampaMandato"
        const char* package;    // "pkGestSpeseMand"
        const char* one;        // "fnCFMandatiDtaStampaUpd": key, "", session
        const char* range;      // "fnCFMandAnnullaDtaStampaUpd": year, first, last, "", session, "?"
        const char* listName;   // "CFElencoMandati", with its source "DS..." after "CF"
        const char* listSql;
        const char* key;        // of the list's rows, "IDMAND"
        const char* number;     // "NUMMAND"
        const char* groupName;  // "GrpMandati"
        const char* caption;
        const char* single;
        const char* group;
        const char* groupTitle;
        const char* notPrinted;
        const char* notInYear; // "%1" the number, "%2" the year
        const char* done;
        const char* failed;
    };

    QGroupBox *RgAnnulla = nullptr, *GrpOrdini = nullptr;
    QRadioButton *RbSingolo = nullptr, *RbGruppo = nullptr;
    QLabel *LblDa = nullptr, *LblA = nullptr, *LblDesDa = nullptr, *LblDesA = nullptr;
    controls::TCVEdit *EdtDa = nullptr, *EdtA = nullptr;
    TCVOraQuery* CFElenco = nullptr;
    TDataSource* DSElenco = nullptr;

    // "S" a range, "N" the one order
    QString Group() const;
    void BtnConfermaClick();
    void LblDaClick();
    void LblAClick();

protected:
    TOrderPrintCancelDialog(const Kind& kind, QWidget* parent = nullptr);
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void open(const QString& id, const QString& eser, const QString& printDate);
    // Shows the dialog modally and closes its list; 1 after a cancellation.
    int runDialog();

private:
    void showGroup();
    // The object of the year's order numbered as the edit says beside it; false when there is none.
    bool describe(controls::TCVEdit* edit, QLabel* label);
    void lookUp(controls::TCVEdit* edit, QLabel* label);
    bool confirmGroup();
    QString text(const char* source) const;

    const Kind& m_kind;
    QString m_id, m_eser, m_printDate;
};

} // namespace corvan::movements
