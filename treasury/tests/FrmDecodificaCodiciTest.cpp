// The transcoding form, opened by the menu's DECCOD: the server brings the rows up to date as it
// opens, a type chosen shows its own rows only, and the external code is changed under the row's
// lock; a refused change keeps what was typed, the mode and the lock.

#include "treasury/FrmDecodificaCodici.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "database/treasury/TranscodingCalls.h"
#include "treasury/tests/TreasuryTablesHost.h"

namespace corvan::treasury::testing {
namespace {

// The tests work through the form's own dataset and controls inside open(), then read the table
// with external() and locks(). What the form shows and what is stored are thus checked separately.
class FrmDecodificaCodiciTest : public TreasuryTablesHost {
protected:
    void open(const std::function<void(TFormDecodificaCodici&)>& body, const char* rights = "11111")
    {
        // The form is reached by its menu command and not constructed here, so the body gets it
        // already opened under the given rights.
        openMenu<TFormDecodificaCodici>("DECCOD", S(rights), body);
    }
    // the types of the rows shown, each once, in order
    static QStringList typesShown(TFormDecodificaCodici& f)
    {
        QStringList out;
        TDataSet* ds = f.CFTrascDati;
        for (ds->first(); !ds->eof(); ds->next())
            if (!out.contains(ds->fieldByName(S("TIPOINF"))->asString()))
                out << ds->fieldByName(S("TIPOINF"))->asString();
        // The walk leaves the cursor past the last row. Going back to the first puts the bound
        // controls on a row again, and the checks of EdtCodInt and EdtDescrizione after a call
        // depend on it.
        ds->first();
        return out;
    }
    bool locate(TFormDecodificaCodici& f, const char* type, const char* code)
    {
        // A row found becomes the current one, and Modifica then acts on it. With no match the
        // result is false, so callers assert it.
        return f.CFTrascDati->locate(S("TIPOINF;CODINT"), QVariantList{S(type), S(code)});
    }
    QString external(const char* type, const char* code)
    {
        // COALESCE turns a NULL code into "-", so a code not yet given shows as a visible value.
        return value(S("SELECT COALESCE(CODEXT, '-') FROM CFTRASCDATI WHERE TIPOINF = ? AND CODINT = ?"), {S(type), S(code)});
    }
};

TEST_F(FrmDecodificaCodiciTest, TheRowsAreMadeAsItOpensAndATypeShowsOnlyItsOwn)
{
    // The table starts empty, so the rows seen later come from the opening itself.
    ASSERT_EQ(value(S("SELECT COUNT(*) FROM CFTRASCDATI")), S("0"));
    open([&](TFormDecodificaCodici& f) {
        EXPECT_EQ(typesShown(f), (QStringList{S("CONTITES"), S("TIPIPAG"), S("TIPIPAGTES"), S("TIPIRISC")}));
        EXPECT_EQ(f.CFTrascrDatiTipoInf->recordCount(), 4);
        EXPECT_EQ(f.EdLkpTipoInf->LookupValue(), S("CONTITES")) << "the combo shows the row's type";
        EXPECT_EQ(f.EdtDescrizione->GetLanguageText(), S("Conto ordinario di tesoreria"));
        // "TIPIPAG" is part of "TIPIPAGTES": the filter is the type itself
        const struct {
            const char* type;
            const char* rows;
        } cases[] = {{"TIPIPAG", "SELECT COUNT(*) FROM CFTIPIPAGAMENTO"}, {"TIPIPAGTES", "SELECT COUNT(*) FROM CTMODPAG"}};
        for (const auto& c : cases) {
            // The expected count is read from the type's source table. A filter matching part of
            // the name would let the "TIPIPAGTES" rows in under "TIPIPAG", and both the types and
            // the count would differ.
            SCOPED_TRACE(c.type);
            f.EdLkpTipoInf->SetLookupValue(S(c.type));
            EXPECT_EQ(typesShown(f), QStringList{S(c.type)});
            EXPECT_EQ(QString::number(f.CFTrascDati->recordCount()), value(S(c.rows)));
            EXPECT_EQ(f.EdtCodInt->GetText(), S("1")) << "the first row of the type is shown";
        }
    });
}

TEST_F(FrmDecodificaCodiciTest, TheExternalCodeChangesUnderTheRowsLock)
{
    open([&](TFormDecodificaCodici& f) {
        ASSERT_TRUE(locate(f, "TIPIRISC", "2"));
        EXPECT_FALSE(f.EdtCodExt->isEnabled());
        ASSERT_TRUE(f.Modifica());
        EXPECT_TRUE(f.EdtCodExt->isEnabled());
        EXPECT_FALSE(f.EdtCodInt->isEnabled());
        EXPECT_EQ(locks("CFTRASCDATI"), 1);
        // The blanks around the code are typed on purpose: " BB01 " has to be stored, and shown
        // again, as "BB01".
        f.EdtCodExt->SetText(S(" BB01 "));
        ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
        EXPECT_EQ(external("TIPIRISC", "2"), S("BB01"));
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_EQ(locks("CFTRASCDATI"), 0);
        EXPECT_EQ(f.EdtCodExt->GetText(), S("BB01"));

        // refused: still "MODIFICA", the code typed and the lock kept
        ASSERT_TRUE(f.Modifica());
        f.EdtCodExt->SetText(S("BB02"));
        {
            // The refusal is set up in its own block, so it covers this one confirmation and is
            // gone before the form is used again.
            RefusedCall refused("pkWorkFlow", "fnCFTrascDatiUpd", "Codice esterno non ammesso");
            EXPECT_FALSE(f.Conferma());
        }
        EXPECT_EQ(lastText(), S("Codice esterno non ammesso"));
        EXPECT_EQ(f.Mode(), table::ModeModifica);
        EXPECT_EQ(f.EdtCodExt->GetText(), S("BB02"));
        EXPECT_EQ(locks("CFTRASCDATI"), 1);
        // The edit shows "BB02" while the table still holds "BB01": the refused change left
        // nothing behind.
        EXPECT_EQ(external("TIPIRISC", "2"), S("BB01"));
        // Giving up an edit drops the typed code and releases the lock.
        f.Abbandona();
        EXPECT_EQ(f.EdtCodExt->GetText(), S("BB01"));
        EXPECT_EQ(locks("CFTRASCDATI"), 0);

        // "Abbandona" while searching reads the rows again
        exec(S("UPDATE CFTRASCDATI SET CODEXT = 'BB03' WHERE TIPOINF = 'TIPIRISC' AND CODINT = '2'"));
        f.Abbandona();
        EXPECT_EQ(f.EdtCodExt->GetText(), S("BB03"));
    });
}

TEST_F(FrmDecodificaCodiciTest, ARowAnotherUserHoldsIsRefusedNamingHim)
{
    // The table starts empty, so the rows are made here first: the other user needs an existing
    // row to lock.
    ASSERT_TRUE(Call<sf::fnCFTrascDatiUpdAll>(proc, {}));
    lockAs(otherUser("ROSSI"), "pkWorkFlow", "CFTrascDati", "CFTRASCDATI", {S("CONTITES"), S("0001")},
           S("TIPOINF = 'CONTITES' AND CODINT = '0001'"));
    open([&](TFormDecodificaCodici& f) {
        // Boxes from the opening are dropped, so the count of one below belongs to Modifica.
        boxes.clear();
        ASSERT_TRUE(locate(f, "CONTITES", "0001"));
        EXPECT_FALSE(f.Modifica());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(S("ROSSI"))) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_FALSE(f.EdtCodExt->isEnabled());
    });
}

} // namespace
} // namespace corvan::treasury::testing
