#pragma once
// The link between an order and the cancelled order of the same year it replaces, shared by the
// collection and the payment orders. Page 0 shows the replaced order and, under the order's lock,
// links, changes or removes it; page 1 lists the orders that replace a cancelled one, with their
// subjects and the total of their amounts.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

class QGroupBox;
class QLabel;
class QStackedWidget;

namespace corvan::movements {

// What differs between the two kinds of order: their tables, fields and stored calls.
struct TSubstituteKind {
    const char* prefix;      // "Rev", "Mand": the names of the link edit and the box
    QString package;
    QString table, view, idField, numField, dateField, replacedField;
    QString ordersName;      // the orders' data set ("CFReversali")
    QString detailName;      // the details' data set ("CFDettRev")
    QString detailSql;       // the details of :ID<idField>, with IDCREDDEB, the name, DTAMOV and IMPINI
    QString detailKey, detailNameField;
    QString lockFunction;    // id, session, stamp, then lockTail; the last output is the new stamp
    QStringList lockTail;
    QString releaseFunction; // id, session, "S"
    QString writeFunction;   // id, replaced id (empty: none), session
};

// The captions that name the kind of order.
struct TSubstituteTexts {
    QString lookup, cancelled, subjects, replacing, noOrderCaption, noOrder, chooseOne;
};

class TFormDlgSostitutivo : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static inline const QString StateView = QStringLiteral("VISUALIZZAZIONE");

    controls::TCVStatusBar* StatusBar = nullptr;
    QStackedWidget* PageControl = nullptr;
    QWidget *TSSostituito = nullptr, *TSSostitutivi = nullptr;
    // --- page 0
    QGroupBox *GrpOrder = nullptr, *PSubjects = nullptr;
    QLabel *LblLookup = nullptr, *LblSlash = nullptr, *LblDel = nullptr, *LblImporto = nullptr, *LblCap = nullptr, *LblSlashCap = nullptr,
           *LblAtto = nullptr, *LblOggetto = nullptr, *LblAnnullata = nullptr;
    controls::TCVEdit *EdtEser = nullptr, *EdtNum = nullptr, *EdtData = nullptr, *EdtImporto = nullptr, *EdtCap = nullptr, *EdtArt = nullptr,
                      *EdtDesAnagrCap = nullptr, *EdtAtto = nullptr, *EdtOggetto = nullptr, *EdtIdAnn = nullptr;
    controls::TCVDBTreeView* DBTreeCred = nullptr;
    QPushButton *BtnIns = nullptr, *BtnUpd = nullptr, *BtnDel = nullptr;
    // --- page 1
    QGroupBox *POrdersSost = nullptr, *PSubjectsSost = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QLabel* LblTotImporto = nullptr;
    controls::TCVDBTreeView* DBTreeCredSost = nullptr;

    TCVOraQuery *CFOrders = nullptr, *CFDett = nullptr, *CfAnagraficaCapitoli = nullptr;
    TDataSource *DSOrders = nullptr, *DSDett = nullptr, *DSAnagraficaCapitoli = nullptr;

    const QString& State() const { return m_state; }
    const QString& StoredLink() const { return m_idSost; }

    // --- commands (as the buttons and the link label run them)
    void BtnInsClick();
    void BtnUpdClick();
    void BtnDelClick();
    void BtnConfermaClick();
    void BtnAnnullaClick();
    void LblLookupClick();
    // The linked order (EdtIdAnn) shown, or every field emptied when none is.
    void DisplayLinked();

    void reject() override { BtnAnnullaClick(); }

protected:
    TFormDlgSostitutivo(const QString& name, TSubstituteKind kind, QWidget* parent = nullptr);
    virtual TSubstituteTexts kindTexts() const = 0;
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // `page` 0 the link of the order `id` (with its lock stamp and the replaced order `idSost`), 1 the
    // orders replacing the cancelled `id`; `rights` the five-character rights string.
    void runForm(const QString& eser, const QString& id, const QString& tmsLock, const QString& idSost, int page, const QString& caption,
                 const QString& user, const QString& rights);

private:
    void open(const QString& eser, const QString& id, const QString& tmsLock, const QString& idSost, int page, const QString& caption,
              const QString& user, const QString& rights);
    void showPage();
    void closePage();
    // Takes the state when the rights allow it and the lock is had.
    void requestState(const QString& state);
    bool lock();
    void release();
    void rereadStamp();
    void setState(const QString& state);
    void clearFields();
    bool linked() const;

    TSubstituteKind m_kind;
    QString m_eser, m_id, m_tmsLock, m_idSost, m_rights, m_state;
    int m_page = 0;
};

} // namespace corvan::movements
