#include "RegisterBodyFixture.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDMServizi.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/creditors/CreditorsDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>
#include <QDialog>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::creditors;

namespace {

// A movement form that embeds the picker and copies what it hands back.
class HostForm : public QDialog {
public:
    HostForm()
    {
        auto* lay = new QVBoxLayout(this);
        Frame = new TFramCredDeb(this);
        lay->addWidget(Frame);
        connect(Frame, &TFramCredDeb::creditorChanged, this, [this] {
            ChosenId = Frame->EdtIdCredDeb->GetText();
            ChosenName = Frame->EdtDenominazione->GetText();
        });
        Frame->Inizializza(QStringLiteral("C"));
    }
    ~HostForm() override { Frame->Chiudi(); }
    TFramCredDeb* Frame;
    QString ChosenId;
    QString ChosenName;
};

class FramCredDebTest : public creditors::testing::RegisterBodyTest {
protected:
    // Inserts a subject through the register's own insert function.
    QString insert(const QString& kind, const QString& company, const QString& vat)
    {
        QStringList args{kind, QStringLiteral("G"), QStringLiteral("N"), company};
        for (int i = 0; i < 12; ++i)
            args << QString();
        args << QString() << vat << QStringLiteral("N") << QString() << QString() << QString() << QString()
             << GetSessionCode() << QStringLiteral("?");
        EXPECT_TRUE(CallStoredFunction(proc, QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebIns"), args));
        return args.last();
    }
};

TEST_F(FramCredDebTest, FindsByNameAndByIdInsideAHost)
{
    const QString zeta = insert(QStringLiteral("C"), QStringLiteral("ZETAFORNITURE SRL"), QStringLiteral("01234567897"));
    const QString debtor = insert(QStringLiteral("D"), QStringLiteral("ZETADEBITI SPA"), QString());
    ASSERT_FALSE(zeta.isEmpty());
    HostForm host;
    host.show();
    TFramCredDeb* f = host.Frame;
    EXPECT_EQ(f->LCredDeb->text(), QStringLiteral("Creditore"));

    // By name: only creditors are offered; Enter again chooses the current row.
    f->EdtDenominazione->SetText(QStringLiteral("zeta"));
    f->SearchByName();
    ASSERT_TRUE(f->GridShown());
    EXPECT_EQ(f->Grid()->CfAnagrCredDeb->recordCount(), 1);
    f->HideGrid();
    EXPECT_FALSE(f->GridShown());
    EXPECT_EQ(host.ChosenId, zeta);
    EXPECT_EQ(host.ChosenName, QStringLiteral("ZETAFORNITURE SRL"));

    // No match: nothing shown, the identifier stays.
    f->EdtDenominazione->SetText(QStringLiteral("nessuno così"));
    f->SearchByName();
    EXPECT_FALSE(f->GridShown());
    EXPECT_EQ(f->EdtIdCredDeb->GetText(), zeta);

    // By identifier: name and codes come back; a debtor is not a creditor.
    f->EdtIdCredDeb->SetText(zeta);
    f->EdtIdCredDebChange();
    EXPECT_EQ(f->EdtDenominazione->GetText(), QStringLiteral("ZETAFORNITURE SRL"));
    EXPECT_EQ(f->PartIva, QStringLiteral("01234567897"));
    EXPECT_TRUE(f->EdtIdCredDeb->Valid);
    EXPECT_EQ(f->EdtDesPag->count(), 0); // no payment method yet
    f->EdtIdCredDeb->SetText(debtor);
    f->EdtIdCredDebChange();
    EXPECT_TRUE(f->EdtDenominazione->GetText().isEmpty());
    EXPECT_FALSE(f->EdtIdCredDeb->Valid);

    // Cancelling the drop-down chooses nothing.
    f->EdtDenominazione->SetText(QStringLiteral("ZETA"));
    f->SearchByName();
    ASSERT_TRUE(f->GridShown());
    host.ChosenId.clear();
    f->HideGrid(true);
    EXPECT_TRUE(host.ChosenId.isEmpty());
}

TEST_F(FramCredDebTest, DisabledSubjectIsStruckOut)
{
    const QString code = insert(QStringLiteral("E"), QStringLiteral("SPENTA SNC"), QString());
    setSubjectActive(code, false);
    HostForm host;
    host.Frame->EdtIdCredDeb->SetText(code);
    host.Frame->EdtIdCredDebChange();
    EXPECT_TRUE(host.Frame->EdtDenominazione->font().strikeOut());
    const QString other = insert(QStringLiteral("C"), QStringLiteral("ACCESA SNC"), QString());
    host.Frame->EdtIdCredDeb->SetText(other);
    host.Frame->EdtIdCredDebChange();
    EXPECT_FALSE(host.Frame->EdtDenominazione->font().strikeOut());
}

} // namespace
