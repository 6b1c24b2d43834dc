/*
 * Shows and edits a chapter's classification on two tabs: the unit made up of its level codes, and
 * the financial plan item under that unit. The code edits drive everything: a change places the
 * level's list on the code, empties the level below and, once the codes are complete, finds the
 * unit. The unit then reopens the plan lists, whose levels work the same way down to the full plan
 * code. Combos only write their choice back into the code edits. LoadChapter must therefore fill
 * values from the top down, and the save methods read the result from the edits and the lists'
 * current rows.
 */
#include "budget/structure/PegClassif118Page.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// Texts are read as UTF-8, so literals may hold characters beyond Latin-1.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}
// The first language version of a joined multi-language value.
QString FirstVersion(const QString& v) { return v.section(QChar(0x2021), 0, 0); }

} // namespace

// Holds the widgets, the two data modules and the cascade between the levels. The data modules are
// passed in and not owned; their lists are shared state, because the current row of one level
// decides what the next one offers.
struct TPegClassif118Page::Impl {
    TPegClassif118Page* q = nullptr;
    TDMPEG* peg = nullptr;
    TDMTabBase* tab = nullptr;
    // "E" for revenue, "S" for expenditure. It is empty until the constructor's first
    // SetClassificationCaptions, which makes that call count as a change and bind the combos.
    QString side;
    bool editable = false;
    // True while LoadChapter runs, so that unitChanged also fills the plan tab of a page that is
    // not editable.
    bool loading = false;

    QTabWidget* pages = nullptr;
    controls::TCVRadioGroup *RGAppCopy = nullptr, *RGAppCopy2 = nullptr;
    QLabel *LbCapCopy = nullptr, *LbUEBCopy = nullptr, *LbCapCopy2 = nullptr, *LbUEBCopy2 = nullptr, *LbUEB118 = nullptr;
    QLabel *LBMissTit = nullptr, *LBProgrTipolg = nullptr, *LBTitCat = nullptr, *LBMacr = nullptr, *LBCOFOG = nullptr;
    QLabel *LbLiv3 = nullptr, *LbLiv4 = nullptr;
    controls::TCVEdit *EditCodMissTit = nullptr, *EditCodProgrTipolog = nullptr, *EditCodTitCat = nullptr, *EditCodMacr = nullptr,
                      *EditCodCofog = nullptr, *EdtUEB118 = nullptr, *EdtUEB118Copy = nullptr, *PFinCopy = nullptr, *EdtLiv3 = nullptr,
                      *EdtLiv4 = nullptr, *EdtLiv5 = nullptr, *EdtPFin = nullptr;
    controls::TCVDBLookupCombo *EditDesMissTit = nullptr, *EditDesProgrTipolog = nullptr, *EditDesTitCat = nullptr,
                               *EditDesMacr = nullptr, *EditDesCOFOG = nullptr, *EdtDesLiv3 = nullptr, *EdtDesLiv4 = nullptr,
                               *EdtDesLiv5 = nullptr;
    QCheckBox *CBFondiPlurV = nullptr, *CBFondiPlurV2 = nullptr, *CBCopFplur = nullptr, *CBEntrNoRicor = nullptr;
    QPushButton* BtnClass118 = nullptr;

    // Everything except "E" counts as expenditure, the empty side included.
    bool expenditure() const { return side != L("E"); }
    // The list behind each level: mission, programme, admitted title and macroaggregate for
    // expenditure; title, typology and category for revenue. Level 4 gives the macroaggregates on
    // either side, but level4Changed returns before using them on revenue.
    TCVOraQuery* level(int n) const
    {
        switch (n) {
        case 1: return expenditure() ? tab->Missioni : tab->Titoli;
        case 2: return expenditure() ? tab->Programmi : tab->Tipologie;
        case 3: return expenditure() ? peg->TitoliSAmmessi : tab->Categorie;
        default: return peg->Macroaggreg;
        }
    }
    // The data sources that go with level(). Both must make the same choice, or a combo would show
    // one list while the code is located in another.
    TDataSource* levelSource(int n) const
    {
        switch (n) {
        case 1: return expenditure() ? tab->DSMissioni : tab->DSTit118;
        case 2: return expenditure() ? tab->DSProgrammi : tab->DSTipologie;
        case 3: return expenditure() ? peg->DSTit118Ammessi : tab->DSCategorie118;
        default: return peg->DSMacroaggreg;
        }
    }
    // Revenue has no list for level 3, and asking for one gives level 5. That does no harm in
    // planLevelChanged, because the level 3 edit is kept empty on revenue and an empty code is not
    // located.
    TCVOraQuery* planList(int n) const
    {
        if (expenditure())
            return n == 3 ? peg->UEB118PianoFinSLiv3 : n == 4 ? peg->UEB118PianoFinSLiv4 : peg->UEB118PianoFinSLiv5;
        return n == 4 ? peg->UEB118PianoFinELiv4 : peg->UEB118PianoFinELiv5;
    }
    TDataSource* planSource(int n) const
    {
        if (expenditure())
            return n == 3 ? peg->DSUEB118PianoFinSLiv3 : n == 4 ? peg->DSUEB118PianoFinSLiv4 : peg->DSUEB118PianoFinSLiv5;
        return n == 4 ? peg->DSUEB118PianoFinELiv4 : peg->DSUEB118PianoFinELiv5;
    }
    // Writes only a different text. A rewrite of the same value thus cannot restart the cascade
    // and empty the levels below, and the exchange between a combo and its edit comes to rest.
    static void setText(controls::TCVEdit* e, const QString& text)
    {
        if (e->GetText() != text)
            e->SetText(text);
    }
    // Places a level's list on the code so that the levels below follow it.
    void follow(int n, const QString& code, controls::TCVDBLookupCombo* combo)
    {
        TCVOraQuery* ds = level(n);
        // The list may still be closed when the first code arrives, and locate needs it open.
        if (!ds->active())
            ds->open();
        bool found = false;
        if (!code.isEmpty()) {
            // Revenue titles are located by side and code together, the other levels by code
            // alone. Codes are compared as numbers, so 01 and 1 find the same row.
            if (n == 1 && !expenditure())
                found = ds->locate(L("APP;CODICE"), {side, code.toLongLong()});
            else
                found = ds->locate(L("CODICE"), code.toLongLong());
        }
        // The combo is only being brought in line here; unblocked, its OnChange would write the
        // code back into the edit that started this. A code that is not found blanks the combo.
        const QSignalBlocker block(combo);
        combo->SetLookupValue(found ? table::TrimmedField(ds, "ID") : QString());
    }
    // The unit whose four level codes are these; a level the unit lacks counts as 0.
    QString findUnit(const QStringList& codes)
    {
        TCVOraQuery* u = tab->UEB118;
        if (!u->active())
            u->open();
        // The loop below runs over the fetched rows only, so a unit not yet fetched would be
        // missed.
        u->fetchAll();
        // The field positions are looked up once, ahead of the loop over the rows.
        const int idx[4] = {u->fieldByName(L("CODICE1"))->index(), u->fieldByName(L("CODICE2"))->index(),
                            u->fieldByName(L("CODICE3"))->index(), u->fieldByName(L("CODICE4"))->index()};
        const int app = u->fieldByName(L("APP"))->index(), unit = u->fieldByName(L("UEB118"))->index();
        for (int r = 0; r < u->fetchedRecordCount(); ++r) {
            if (u->valueAt(r, app).toString() != side)
                continue;
            bool same = true;
            for (int i = 0; i < 4 && same; ++i) {
                const QVariant v = u->valueAt(r, idx[i]);
                // An empty code becomes -1 rather than 0, so that it does not match a level the
                // unit lacks. Codes 1, 101, 2 and 0 match a unit holding 1, 101, 2 and null; with
                // the third code empty they do not.
                same = (v.isNull() ? 0 : v.toLongLong()) == (codes.value(i).isEmpty() ? -1 : codes.value(i).toLongLong());
            }
            if (same) {
                // The scan reads by row number and leaves the cursor alone; it is moved here
                // because unitChanged takes the unit's description from the current row.
                u->locate(L("UEB118"), u->valueAt(r, unit));
                return u->valueAt(r, unit).toString().trimmed();
            }
        }
        // No unit has these codes; the callers treat the empty result as no unit.
        return {};
    }

    // Emptying the second code fires level2Changed, which empties the third, and so on down to the
    // unit. If the second code is already empty, the chain ends here.
    void level1Changed()
    {
        follow(1, EditCodMissTit->GetText().trimmed(), EditDesMissTit);
        // The side passed is the one already held, so this refreshes captions and visibility
        // without binding the combos again.
        q->SetClassificationCaptions(side);
        setText(EditCodProgrTipolog, QString());
    }
    // The list is placed on the code before the level below is emptied, so the lower lists already
    // follow the new row. The COFOG code is dropped along with the programme on expenditure, which
    // is why LoadChapter sets it last.
    void level2Changed()
    {
        follow(2, EditCodProgrTipolog->GetText().trimmed(), EditDesProgrTipolog);
        setText(EditCodTitCat, QString());
        if (expenditure())
            setText(EditCodCofog, QString());
    }
    // On revenue three codes make a complete classification, so the unit is searched here with 0
    // as fourth code. On expenditure the macroaggregate is still needed, so it and the unit are
    // emptied and level4Changed does the search.
    void level3Changed()
    {
        follow(3, EditCodTitCat->GetText().trimmed(), EditDesTitCat);
        if (!expenditure()) {
            const QString unit = findUnit({EditCodMissTit->GetText().trimmed(), EditCodProgrTipolog->GetText().trimmed(),
                                           EditCodTitCat->GetText().trimmed(), L("0")});
            if (!unit.isEmpty()) {
                setText(EdtUEB118, unit);
                return;
            }
        }
        setText(EditCodMacr, QString());
        setText(EdtUEB118, QString());
    }
    // Completes the expenditure classification. On revenue there is no fourth code, and a change
    // here, such as the clearing of a leftover, just empties the unit.
    void level4Changed()
    {
        if (!expenditure()) {
            setText(EdtUEB118, QString());
            return;
        }
        follow(4, EditCodMacr->GetText().trimmed(), EditDesMacr);
        const QStringList codes{EditCodMissTit->GetText().trimmed(), EditCodProgrTipolog->GetText().trimmed(),
                                EditCodTitCat->GetText().trimmed(), EditCodMacr->GetText().trimmed()};
        // One empty code is enough to leave the unit empty. A null QString compares equal to an
        // empty one, so contains finds both kinds.
        setText(EdtUEB118, codes.contains(QString()) ? QString() : findUnit(codes));
    }
    // Carries the unit over to the plan tab. On a page that is not editable this happens only
    // during a load.
    void unitChanged()
    {
        if (!editable && !loading)
            return;
        setText(EdtUEB118Copy, EdtUEB118->GetText().trimmed());
        // EdtUEB118Copy has no change handler of its own, so the plan lists are refreshed by this
        // direct call, even when the copied text is the same as before.
        unitCopyChanged();
        TCVOraQuery* u = tab->UEB118;
        // The description is shown only if the units' list stands on this very unit; otherwise the
        // label is emptied rather than showing another unit's text. The deepest level supplies it:
        // the fourth on expenditure, the third on revenue.
        LbUEB118->setText(u->active() && table::TrimmedField(u, "UEB118") == EdtUEB118->GetText().trimmed()
                ? FirstVersion(table::TrimmedField(u, expenditure() ? "DES4" : "DES3"))
                : QString());
    }
    // Tells whether a revenue plan item has its own fourth level: from title 3 upwards it does.
    // Title 2 gives false and title 3 true; an empty title gives false.
    bool revenueFourthLevel() const
    {
        const QString title = EditCodMissTit->GetText().trimmed();
        return !title.isEmpty() && title.toInt() >= 3;
    }
    // Reopens a plan list under a new condition. The parameter is looked up after the condition is
    // set, since it is the condition that names it, and gets its value before the list opens.
    void planCondition(TCVOraQuery* ds, const QString& condition, const QVariant& unit)
    {
        ds->close();
        ds->setFilterSql(condition);
        if (TParam* p = ds->findParam(L("UEB118")))
            p->setValue(unit);
        ds->open();
    }
    // The plan items offered follow the unit chosen.
    void unitCopyChanged()
    {
        const QString unit = EdtUEB118Copy->GetText().trimmed();
        // Expenditure shows levels 3 to 5. Only the level 3 list is reopened on the unit here.
        if (expenditure()) {
            EdtLiv3->setVisible(true);
            EdtDesLiv3->setVisible(true);
            LbLiv3->setVisible(true);
            showLevel4(true);
            planCondition(peg->UEB118PianoFinSLiv3, L("UEB118 = :UEB118"), unit);
        } else {
            // On revenue the plan starts at level 4, so that list takes the unit and level 3 is
            // emptied and hidden.
            planCondition(peg->UEB118PianoFinELiv4, L("UEB118 = :UEB118"), unit);
            setText(EdtLiv3, QString());
            EdtLiv3->setVisible(false);
            EdtDesLiv3->setVisible(false);
            LbLiv3->setVisible(false);
            TCVOraQuery* five = peg->UEB118PianoFinELiv5;
            // Closed first, because its master and condition change in both branches below.
            five->close();
            if (revenueFourthLevel()) {
                showLevel4(true);
                // From title 3 upwards, level 5 lists the children of the current level 4 row:
                // IDPADRE is matched with that row's IDDESPFIN.
                five->setMasterSource(peg->DSUEB118PianoFinELiv4);
                five->setFilterSql(L("IDPADRE = :IDDESPFIN"));
                five->open();
            } else {
                // For the lower titles level 4 is left out. Its code is emptied before it is
                // hidden, so no unseen value remains, and level 5 is listed directly under the
                // unit with no master.
                setText(EdtLiv4, QString());
                showLevel4(false);
                five->setMasterSource(nullptr);
                planCondition(five, L("UEB118 = :UEB118"), unit);
            }
        }
        // The full plan code belonged to the previous unit. LoadChapter relies on this happening
        // before it writes the chapter's own code.
        setText(EdtPFin, QString());
    }
    // Shows or hides the edit, combo and label of level 4 together.
    void showLevel4(bool on)
    {
        EdtLiv4->setVisible(on);
        EdtDesLiv4->setVisible(on);
        LbLiv4->setVisible(on);
    }
    // The plan's counterpart of the level handlers: finds the code in its list, aligns the combo,
    // then empties the next level. Level 5 has none below it, so it produces the full code
    // instead.
    void planLevelChanged(int n)
    {
        controls::TCVEdit* edit = n == 3 ? EdtLiv3 : n == 4 ? EdtLiv4 : EdtLiv5;
        controls::TCVDBLookupCombo* combo = n == 3 ? EdtDesLiv3 : n == 4 ? EdtDesLiv4 : EdtDesLiv5;
        const QString code = edit->GetText().trimmed();
        TCVOraQuery* list = planList(n);
        // Locating also moves the list to the row, which the level below and idDesPFin depend on.
        // A closed list counts as not found.
        const bool found = !code.isEmpty() && list->active() && list->locate(L("CODLIVELLO"), code.toLongLong());
        {
            const QSignalBlocker block(combo);
            // The combo's key is the number without leading zeros, so a code of 03 is passed as 3.
            combo->SetLookupValue(found ? QString::number(code.toLongLong()) : QString());
        }
        if (n == 3)
            setText(EdtLiv4, QString());
        else if (n == 4)
            setText(EdtLiv5, QString());
        else
            setText(EdtPFin, found ? table::TrimmedField(list, "CODESTESO") : QString());
    }
};

// Builds both tabs, then connects the cascade, and only at the end picks a side and makes the page
// read-only. The combos that depend on the side are created without a list, which
// SetClassificationCaptions supplies.
TPegClassif118Page::TPegClassif118Page(TDMPEG* peg, TDMTabBase* tabBase, QWidget* parent) : QWidget(parent), d(new Impl)
{
    d->q = this;
    d->peg = peg;
    d->tab = tabBase;
    setObjectName(L("TSDL118"));
    // only the titles admitted under the chosen programme
    peg->TitoliSAmmessi->setFilterSql(L("IDCLASS2 = :ID"));
    // The :ID of the condition comes from the current programme, so the titles change when level 2
    // is placed on another row.
    peg->TitoliSAmmessi->setMasterSource(tabBase->DSProgrammi);
    TrCaption(this, QT_TR_NOOP("Classificaz. D.Lgs. 118/2011"), tr, CaptionRole::TabTitle);
    auto* v = new QVBoxLayout(this);
    d->pages = new QTabWidget(this);
    v->addWidget(d->pages);
    auto* one = new QWidget(d->pages);
    one->setObjectName(L("TSClass1"));
    auto* two = new QWidget(d->pages);
    two->setObjectName(L("TSClass2"));
    d->pages->addTab(one, QString());
    d->pages->addTab(two, QString());
    TrCaption(one, QT_TR_NOOP("UEB 118/2011"), tr, CaptionRole::TabTitle);
    TrCaption(two, QT_TR_NOOP("Piano Finanziario"), tr, CaptionRole::TabTitle);

    // Builds a named code edit; a null mask leaves the input unmasked.
    auto edit = [](QWidget* w, const char* name, const char* mask) {
        auto* e = new controls::TCVEdit(w);
        e->setObjectName(L(name));
        if (mask)
            e->SetEditMask(L(mask));
        return e;
    };
    // Builds a named combo. Without a source the key and shown field are ignored here and set
    // later, once the side is known.
    auto combo = [](QWidget* w, const char* name, TDataSource* src, const char* key, const char* shown) {
        auto* c = new controls::TCVDBLookupCombo(w);
        c->setObjectName(L(name));
        if (src) {
            c->SetLookupTable(src);
            c->SetLookupField(L(key));
            c->SetSelected({L(shown) + L("\t40\t")});
        }
        return c;
    };
    auto label = [](QWidget* w, const char* name) {
        auto* l = new QLabel(w);
        l->setObjectName(L(name));
        return l;
    };
    // Builds a read-only display of the side. Values must stay in the order of the items, so that
    // E selects the revenue entry and S the expenditure one.
    auto side = [](QWidget* w, const char* name) {
        auto* g = new controls::TCVRadioGroup(w);
        g->setObjectName(L(name));
        g->SetItems({tr("Entrata"), tr("Spesa")});
        g->Values = {L("E"), L("S")};
        g->setEnabled(false);
        return g;
    };

    auto* group1 = TrCaption(new QGroupBox(one), QT_TR_NOOP("Classificazione del Capitolo D.Lgs. 118/2011"), tr);
    (new QVBoxLayout(one))->addWidget(group1);
    auto* g = new QGridLayout(group1);
    d->RGAppCopy = side(group1, "RGAppCopy");
    d->LbCapCopy = label(group1, "LbCapCopy");
    d->LbUEBCopy = label(group1, "LbUEBCopy");
    g->addWidget(d->RGAppCopy, 0, 0, 2, 1);
    g->addWidget(d->LbCapCopy, 0, 1, 1, 2);
    g->addWidget(d->LbUEBCopy, 1, 1, 1, 2);
    d->LBMissTit = label(group1, "LBMissTit");
    d->EditCodMissTit = edit(group1, "EditCodMissTit", nullptr);
    d->EditDesMissTit = combo(group1, "EditDesMissTit", nullptr, "ID", "DES");
    d->LBProgrTipolg = label(group1, "LBProgrTipolg");
    d->EditCodProgrTipolog = edit(group1, "EditCodProgrTipolog", nullptr);
    d->EditDesProgrTipolog = combo(group1, "EditDesProgrTipolog", nullptr, "ID", "DES");
    d->LBTitCat = label(group1, "LBTitCat");
    d->EditCodTitCat = edit(group1, "EditCodTitCat", nullptr);
    d->EditDesTitCat = combo(group1, "EditDesTitCat", nullptr, "ID", "DES");
    d->LBMacr = label(group1, "LBMacr");
    d->EditCodMacr = edit(group1, "EditCodMacr", nullptr);
    // Macroaggregates and COFOG exist on expenditure only, so their lists do not vary with the
    // side and are bound at once.
    d->EditDesMacr = combo(group1, "EditDesMacr", peg->DSMacroaggreg, "ID", "DES");
    d->LBCOFOG = label(group1, "LBCOFOG");
    d->EditCodCofog = edit(group1, "EditCodCofog", nullptr);
    d->EditDesCOFOG = combo(group1, "EditDesCOFOG", tabBase->DSCofog, "SIGLACOFOG_F", "DESCOFOG_F");
    // the codes' lengths differ by side and level: digits only
    for (controls::TCVEdit* e : {d->EditCodMissTit, d->EditCodProgrTipolog, d->EditCodTitCat, d->EditCodMacr, d->EditCodCofog})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9.]{0,10}")), e));
    // Rows 0 and 1 hold the side and the chapter labels. Five rows of label, code and description
    // follow, and row runs on to the controls below them.
    int row = 2;
    for (auto [l, e, c] : {std::tuple{d->LBMissTit, d->EditCodMissTit, d->EditDesMissTit},
                           std::tuple{d->LBProgrTipolg, d->EditCodProgrTipolog, d->EditDesProgrTipolog},
                           std::tuple{d->LBTitCat, d->EditCodTitCat, d->EditDesTitCat}, std::tuple{d->LBMacr, d->EditCodMacr, d->EditDesMacr},
                           std::tuple{d->LBCOFOG, d->EditCodCofog, d->EditDesCOFOG}}) {
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(c, row, 2);
        ++row;
    }
    d->EdtUEB118 = edit(group1, "EdtUEB118", nullptr);
    // The unit is derived from the level codes and not typed, so it stays disabled even when the
    // page is editable.
    d->EdtUEB118->setEnabled(false);
    g->addWidget(TrCaption(new QLabel(group1), QT_TR_NOOP("UEB 118/2011"), tr), row, 0);
    g->addWidget(d->EdtUEB118, row++, 1);
    // A copy of the plan code from the second tab, kept current by the change handler of EdtPFin.
    d->PFinCopy = edit(group1, "PFinCopy", nullptr);
    d->PFinCopy->setEnabled(false);
    g->addWidget(TrCaption(new QLabel(group1), QT_TR_NOOP("Piano Fin."), tr), row, 0);
    g->addWidget(d->PFinCopy, row++, 1);
    d->CBFondiPlurV = TrCaption(new QCheckBox(group1), QT_TR_NOOP("Fondo pluriennale vincolato"), tr);
    d->CBFondiPlurV->setObjectName(L("CBFondiPlurV"));
    // Shows the chapter's own flag and cannot be changed here.
    d->CBFondiPlurV->setEnabled(false);
    d->CBCopFplur = TrCaption(new QCheckBox(group1), QT_TR_NOOP("Coperto da Fondo Plur. Vinc."), tr);
    d->CBCopFplur->setObjectName(L("CBCopFplur"));
    d->CBEntrNoRicor = TrCaption(new QCheckBox(group1), QT_TR_NOOP("Entrata Non Ricorrente"), tr);
    d->CBEntrNoRicor->setObjectName(L("CBEntrNoRicor"));
    g->addWidget(d->CBFondiPlurV, row, 0);
    g->addWidget(d->CBCopFplur, row, 1);
    g->addWidget(d->CBEntrNoRicor, row++, 2);
    d->BtnClass118 = TrCaption(new QPushButton(group1), QT_TR_NOOP("Classificaz. Massiva DLgs 118"), tr);
    d->BtnClass118->setObjectName(L("BtnClass118"));
    g->addWidget(d->BtnClass118, row, 2);

    auto* group2 = TrCaption(new QGroupBox(two), QT_TR_NOOP("Classificazione Piano Finanziario D.Lgs. 118/2011"), tr);
    (new QVBoxLayout(two))->addWidget(group2);
    auto* h = new QGridLayout(group2);
    d->RGAppCopy2 = side(group2, "RGAppCopy2");
    d->LbCapCopy2 = label(group2, "LbCapCopy2");
    d->LbUEBCopy2 = label(group2, "LbUEBCopy2");
    d->LbUEB118 = label(group2, "LbUEB118");
    d->EdtUEB118Copy = edit(group2, "EdtUEB118Copy", nullptr);
    d->EdtUEB118Copy->setEnabled(false);
    d->CBFondiPlurV2 = TrCaption(new QCheckBox(group2), QT_TR_NOOP("Fondo pluriennale vincolato"), tr);
    d->CBFondiPlurV2->setObjectName(L("CBFondiPlurV2"));
    d->CBFondiPlurV2->setEnabled(false);
    h->addWidget(d->RGAppCopy2, 0, 0, 2, 1);
    h->addWidget(d->LbCapCopy2, 0, 1, 1, 2);
    h->addWidget(d->LbUEBCopy2, 1, 1, 1, 2);
    h->addWidget(d->EdtUEB118Copy, 2, 1);
    h->addWidget(d->LbUEB118, 2, 2);
    h->addWidget(d->CBFondiPlurV2, 3, 1);
    d->EdtLiv3 = edit(group2, "EdtLiv3", "00");
    d->EdtLiv4 = edit(group2, "EdtLiv4", "00");
    d->EdtLiv5 = edit(group2, "EdtLiv5", "000");
    d->EdtDesLiv3 = combo(group2, "EdtDesLiv3", nullptr, "CODLIVELLO", "DES");
    d->EdtDesLiv4 = combo(group2, "EdtDesLiv4", nullptr, "CODLIVELLO", "DES");
    d->EdtDesLiv5 = combo(group2, "EdtDesLiv5", nullptr, "CODLIVELLO", "DES");
    d->LbLiv3 = TrCaption(new QLabel(group2), QT_TR_NOOP("Livello 3"), tr);
    d->LbLiv4 = TrCaption(new QLabel(group2), QT_TR_NOOP("Livello 4"), tr);
    h->addWidget(d->LbLiv3, 4, 0);
    h->addWidget(d->EdtLiv3, 4, 1);
    h->addWidget(d->EdtDesLiv3, 4, 2);
    h->addWidget(d->LbLiv4, 5, 0);
    h->addWidget(d->EdtLiv4, 5, 1);
    h->addWidget(d->EdtDesLiv4, 5, 2);
    h->addWidget(TrCaption(new QLabel(group2), QT_TR_NOOP("Livello 5"), tr), 6, 0);
    h->addWidget(d->EdtLiv5, 6, 1);
    h->addWidget(d->EdtDesLiv5, 6, 2);
    d->EdtPFin = edit(group2, "EdtPFin", nullptr);
    // Filled from the level 5 choice or from the chapter, not by hand.
    d->EdtPFin->setEnabled(false);
    h->addWidget(TrCaption(new QLabel(group2), QT_TR_NOOP("Piano Fin."), tr), 7, 0);
    h->addWidget(d->EdtPFin, 7, 1);

    // textChanged fires for changes made by code as well as by typing, and the handlers run before
    // the setter returns. LoadChapter depends on this: each code it sets has finished its cascade
    // before the next one is written.
    connect(d->EditCodMissTit, &QLineEdit::textChanged, this, [this] { d->level1Changed(); });
    connect(d->EditCodProgrTipolog, &QLineEdit::textChanged, this, [this] { d->level2Changed(); });
    connect(d->EditCodTitCat, &QLineEdit::textChanged, this, [this] { d->level3Changed(); });
    connect(d->EditCodMacr, &QLineEdit::textChanged, this, [this] { d->level4Changed(); });
    connect(d->EdtUEB118, &QLineEdit::textChanged, this, [this] { d->unitChanged(); });
    connect(d->EdtLiv3, &QLineEdit::textChanged, this, [this] { d->planLevelChanged(3); });
    connect(d->EdtLiv4, &QLineEdit::textChanged, this, [this] { d->planLevelChanged(4); });
    connect(d->EdtLiv5, &QLineEdit::textChanged, this, [this] { d->planLevelChanged(5); });
    connect(d->EdtPFin, &QLineEdit::textChanged, this, [this] { d->PFinCopy->SetText(d->EdtPFin->GetText().trimmed()); });
    // COFOG stands outside the level chain: its code only selects the matching entry in the combo,
    // with signals blocked so that the choice does not come back.
    connect(d->EditCodCofog, &QLineEdit::textChanged, this, [this] {
        const QSignalBlocker block(d->EditDesCOFOG);
        d->EditDesCOFOG->SetLookupValue(d->EditCodCofog->GetText().trimmed());
    });
    // each combo's choice goes back into its code edit
    auto back = [this](controls::TCVDBLookupCombo* c, controls::TCVEdit* e, TDataSource* (Impl::*source)(int) const, int n,
                       const char* codeField) {
        // The source is asked for at each choice, because the list behind a combo changes with the
        // side. COFOG passes no source function and uses the combo's own table.
        connect(c, &controls::TCVDBLookupCombo::OnChange, this, [this, c, e, source, n, codeField] {
            TDataSource* src = source ? (d->*source)(n) : c->LookupTable();
            TDataSet* ds = src ? src->dataSet() : nullptr;
            // The edit changes only if the chosen key is found in an open list; its change handler
            // then carries on with the cascade.
            if (ds && ds->active() && ds->locate(c->LookupField(), c->LookupValue()))
                Impl::setText(e, ds->fieldByName(L(codeField))->asString().trimmed());
        });
    };
    back(d->EditDesMissTit, d->EditCodMissTit, &Impl::levelSource, 1, "CODICE");
    back(d->EditDesProgrTipolog, d->EditCodProgrTipolog, &Impl::levelSource, 2, "CODICE");
    back(d->EditDesTitCat, d->EditCodTitCat, &Impl::levelSource, 3, "CODICE");
    back(d->EditDesMacr, d->EditCodMacr, &Impl::levelSource, 4, "CODICE");
    // For COFOG the key field is also the code, so n has no role here.
    back(d->EditDesCOFOG, d->EditCodCofog, nullptr, 0, "SIGLACOFOG_F");
    back(d->EdtDesLiv3, d->EdtLiv3, &Impl::planSource, 3, "CODLIVELLO");
    back(d->EdtDesLiv4, d->EdtLiv4, &Impl::planSource, 4, "CODLIVELLO");
    back(d->EdtDesLiv5, d->EdtLiv5, &Impl::planSource, 5, "CODLIVELLO");

    // Runs the mass classification after a confirmation, since it may alter classifications
    // already entered. Anything but yes leaves without a call.
    connect(d->BtnClass118, &QPushButton::clicked, this, [this] {
        if (ShowMsgDlg(tr("Classificazione Massiva D.Lgs. 118"),
                       tr("Attenzione: l'eventuale classificazione D.Lgs.118 già introdotta potrebbe essere modificata da questa "
                          "funzionalità. Sicuro di voler continuare?"),
                       IconWarning, BtnSi | BtnNo) != ResultYes)
            return;
        // The question mark holds the place of the function's output argument.
        QStringList args{GetSessionCode(), L("?")};
        // Emitted only when the call succeeds, so listeners do not react to a failed run.
        if (CallStoredFunction(BudgetProc(), L("pkUtilityCont"), L("fnInizializzazDL118"), args))
            emit massivelyClassified();
    });
    // The held side is still empty here, so this call also binds the side's lists to the combos.
    SetClassificationCaptions(L("S"));
    setEditable(false);
}

// Impl does not own the widgets: they are children of the page and QWidget deletes them
// afterwards.
TPegClassif118Page::~TPegClassif118Page() { delete d; }

// The level captions depend on the side, so they are set again after the general retranslation.
void TPegClassif118Page::retranslateUi()
{
    RetranslateCaptions(this);
    SetClassificationCaptions(d->side);
}

void TPegClassif118Page::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Enables or disables what the user may change. The unit, the plan code and the tied-fund boxes
// are left out, because they are derived or only displayed. The flag also decides whether
// unitChanged reacts outside a load.
void TPegClassif118Page::setEditable(bool on)
{
    d->editable = on;
    for (QWidget* w : std::initializer_list<QWidget*>{d->EditCodMissTit, d->EditDesMissTit, d->EditCodProgrTipolog, d->EditDesProgrTipolog,
                                                     d->EditCodTitCat, d->EditDesTitCat, d->EditCodMacr, d->EditDesMacr, d->EditCodCofog,
                                                     d->EditDesCOFOG, d->EdtLiv3, d->EdtDesLiv3, d->EdtLiv4, d->EdtDesLiv4, d->EdtLiv5,
                                                     d->EdtDesLiv5, d->CBCopFplur, d->CBEntrNoRicor})
        w->setEnabled(on);
}

// Adapts the page to revenue or expenditure: captions, visible fields and, when the side really
// changes, the lists behind the combos. An empty side is taken as expenditure.
void TPegClassif118Page::SetClassificationCaptions(const QString& side)
{
    // Compared before the new side is stored; afterwards the difference would be lost and the
    // combos would keep the other side's lists.
    const bool changed = side != d->side;
    d->side = side.isEmpty() ? L("S") : side;
    const bool s = d->expenditure();
    for (QWidget* w : std::initializer_list<QWidget*>{d->LBMacr, d->EditCodMacr, d->EditDesMacr, d->CBFondiPlurV, d->CBCopFplur, d->LBCOFOG,
                                                     d->EditCodCofog, d->EditDesCOFOG})
        w->setVisible(s);
    // The non-recurring flag concerns revenue only, the opposite of the fields above.
    d->CBEntrNoRicor->setVisible(!s);
    d->LBMissTit->setText(s ? tr("Missione") : tr("Titolo"));
    d->LBProgrTipolg->setText(s ? tr("Programma") : tr("Tipologia"));
    d->LBTitCat->setText(s ? tr("Titolo") : tr("Categoria"));
    d->LBMacr->setText(tr("Macroaggregato"));
    d->LBCOFOG->setText(tr("COFOG"));
    for (auto* g : {d->RGAppCopy, d->RGAppCopy2}) {
        // The groups merely mirror the side, so setting them must not look like a choice.
        const QSignalBlocker block(g);
        g->SetValue(d->side);
    }
    // level1Changed comes through here at each change of the first code; binding only on a new
    // side spares the combos a reset each time.
    if (changed) {
        // the look-ups of the side
        const QSignalBlocker b1(d->EditDesMissTit), b2(d->EditDesProgrTipolog), b3(d->EditDesTitCat);
        d->EditDesMissTit->SetLookupTable(d->levelSource(1));
        d->EditDesProgrTipolog->SetLookupTable(d->levelSource(2));
        d->EditDesTitCat->SetLookupTable(d->levelSource(3));
        for (auto* c : {d->EditDesMissTit, d->EditDesProgrTipolog, d->EditDesTitCat}) {
            c->SetLookupField(L("ID"));
            c->SetSelected({L("DES\t40\t")});
        }
        // Level 3 has no revenue list, so its combo is left without a table there.
        d->EdtDesLiv3->SetLookupTable(s ? d->planSource(3) : nullptr);
        d->EdtDesLiv4->SetLookupTable(d->planSource(4));
        d->EdtDesLiv5->SetLookupTable(d->planSource(5));
        for (auto* c : {d->EdtDesLiv3, d->EdtDesLiv4, d->EdtDesLiv5}) {
            c->SetLookupField(L("CODLIVELLO"));
            c->SetSelected({L("DES\t40\t")});
        }
    }
}

// With all false nothing is cleared.
void TPegClassif118Page::ClearChapter(bool all)
{
    if (!all)
        return;
    // Emptying the first code already sets off the cascade, but that stops at a level that is
    // empty, and unitChanged does nothing on a read-only page. Each edit is therefore emptied
    // explicitly as well.
    for (controls::TCVEdit* e : {d->EditCodMissTit, d->EditCodProgrTipolog, d->EditCodTitCat, d->EditCodMacr, d->EdtUEB118, d->EdtUEB118Copy,
                                 d->EdtLiv3, d->EdtLiv4, d->EdtLiv5, d->EdtPFin, d->EditCodCofog})
        Impl::setText(e, QString());
    for (QLabel* l : {d->LbCapCopy, d->LbUEBCopy, d->LbCapCopy2, d->LbUEBCopy2, d->LbUEB118})
        l->clear();
    d->CBCopFplur->setChecked(false);
    d->CBEntrNoRicor->setChecked(false);
}

// Fills both tabs from the current row of the chapters' list; with a closed or empty list the page
// keeps what it shows. The order matters: side, level codes, unit, plan levels, full plan code,
// COFOG.
void TPegClassif118Page::LoadChapter()
{
    TDataSet* c = d->peg->CfCapitoliPegLkp;
    if (!c->active() || c->isEmpty())
        return;
    // Lets unitChanged run although the page may be read-only; it must be reset at the end.
    d->loading = true;
    const QString side = table::TrimmedField(c, "APP");
    // Chapter 100 with article 2 is shown as 100/2, followed by a dash and the first language
    // version of the description.
    d->LbCapCopy->setText(table::TrimmedField(c, "CAP") + L("/") + table::TrimmedField(c, "ART") + L(" - ")
        + FirstVersion(table::TrimmedField(c, "DESANAGRCAP")));
    d->LbCapCopy2->setText(d->LbCapCopy->text());
    d->LbUEBCopy->setText(
        table::TrimmedField(c, "UEB") + L(" - ") + FirstVersion(table::TrimmedField(c, "DESUEB")));
    d->LbUEBCopy2->setText(d->LbUEBCopy->text());
    // The side comes before the codes, because it decides which lists they are located in.
    SetClassificationCaptions(side);
    d->CBFondiPlurV->setChecked(table::TrimmedField(c, "FLFONDOPLUR") == L("S"));
    d->CBFondiPlurV2->setChecked(table::TrimmedField(c, "FLFONDOPLUR") == L("S"));
    d->CBCopFplur->setChecked(table::TrimmedField(c, "FLCOPFPLUR") == L("S"));
    d->CBEntrNoRicor->setChecked(table::TrimmedField(c, "FLENTRNORICOR") == L("S"));
    // Top down, as setting a level empties those below it; in reverse order the lower codes would
    // be lost.
    Impl::setText(d->EditCodMissTit, table::TrimmedField(c, "CODICE1"));
    Impl::setText(d->EditCodProgrTipolog, table::TrimmedField(c, "CODICE2"));
    Impl::setText(d->EditCodTitCat, table::TrimmedField(c, "CODICE3"));
    if (d->expenditure())
        Impl::setText(d->EditCodMacr, table::TrimmedField(c, "CODICE4"));
    // The unit stored with the chapter takes precedence over the one the cascade may have found.
    Impl::setText(d->EdtUEB118, table::TrimmedField(c, "UEB118"));
    // Called directly because setText stays silent when the unit is unchanged. The plan lists must
    // be reopened on the unit before the plan levels are set.
    d->unitChanged();
    if (d->expenditure()) {
        Impl::setText(d->EdtLiv3, table::TrimmedField(c, "CODPFLIV3"));
        Impl::setText(d->EdtLiv4, table::TrimmedField(c, "CODPFLIV4"));
    } else {
        Impl::setText(d->EdtLiv3, QString());
        // Level 4 is filled only for titles that have it, in line with what unitCopyChanged shows.
        Impl::setText(d->EdtLiv4, d->revenueFourthLevel() ? table::TrimmedField(c, "CODPFLIV4") : QString());
    }
    Impl::setText(d->EdtLiv5, table::TrimmedField(c, "CODPFLIV5"));
    // Written after level 5, whose handler sets or empties this same field, so the chapter's
    // stored code is the one that remains.
    Impl::setText(d->EdtPFin, table::TrimmedField(c, "CODESTESO"));
    // Set after the programme, since level2Changed empties the COFOG code.
    if (d->expenditure())
        Impl::setText(d->EditCodCofog, table::TrimmedField(c, "SIGLACOFOG"));
    d->loading = false;
}

QString TPegClassif118Page::ueb118() const { return d->EdtUEB118->GetText().trimmed(); }

// The plan item's id, taken from the current row of the level 5 list, where planLevelChanged left
// it. Without a full plan code the result is empty, so a row that merely happens to be current is
// not used.
QString TPegClassif118Page::idDesPFin() const
{
    if (d->EdtPFin->GetText().trimmed().isEmpty())
        return {};
    return table::TrimmedField(d->planList(5), "IDDESPFIN");
}

// The COFOG id is likewise read from its list's current row, and is empty when no code is entered.
QString TPegClassif118Page::idCofog() const
{
    if (d->EditCodCofog->GetText().trimmed().isEmpty())
        return {};
    return table::TrimmedField(d->tab->Cofog, "IDCOFOG");
}

bool TPegClassif118Page::copFplur() const { return d->CBCopFplur->isChecked(); }
bool TPegClassif118Page::entrNoRicor() const { return d->CBEntrNoRicor->isChecked(); }

// Saves the unit and the plan item of a chapter together. It succeeds only if the call goes
// through and the output argument, at position 4, comes back filled.
bool TPegClassif118Page::SaveChapterUEB118(const QString& chapterId)
{
    QStringList args{chapterId, ueb118(), idDesPFin(), GetSessionCode(), L("?")};
    return CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCFCapPEGUEB118Mod"), args) && !args.value(4).trimmed().isEmpty();
}

// Saves the plan item alone; here the success of the call is the result, and the output argument
// is not examined.
bool TPegClassif118Page::SaveChapterPFin(const QString& chapterId)
{
    QStringList args{chapterId, idDesPFin(), GetSessionCode(), L("?")};
    return CallStoredFunction(BudgetProc(), L("PkContPeg"), L("fnCFCapPEGUEB118PFinMod"), args);
}

} // namespace corvan::budget
