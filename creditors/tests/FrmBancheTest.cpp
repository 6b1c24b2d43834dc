#include "creditors/FrmBanche.h"

#include "FrmDlgTipiPagFixture.h"
#include "core/data/CVOraQuery.h"

#include <QComboBox>
#include <QLineEdit>

using namespace corvan;
using namespace corvan::creditors::testing;

namespace {

class FrmBancheTest : public PaymentFormsTest {
protected:
    int banks(const QString& name) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CPBANCA WHERE DESBANCA = ?"), {name}).toInt();
    }
};

TEST_F(FrmBancheTest, InsertModifyUnderLockAndDelete) {
    TFormBanche f(&session, &proc);
    f.Setup(QStringLiteral("Banche"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    // A foreign bank has no ABI.
    f.Inserimento();
    ASSERT_EQ(f.Mode(), QStringLiteral("INSERIMENTO"));
    f.CmbNazione->setCurrentIndex(f.CmbNazione->findData(QStringLiteral("1112")));
    EXPECT_FALSE(f.EdtABI->isEnabled());
    f.EdtDesBanca->setText(QStringLiteral("Deutsche Bank"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(banks(QStringLiteral("Deutsche Bank")), 1);

    f.Inserimento();
    f.CmbNazione->setCurrentIndex(f.CmbNazione->findData(QStringLiteral("1")));
    EXPECT_TRUE(f.EdtABI->isEnabled());
    f.EdtABI->setText(QStringLiteral("03069"));
    f.EdtDesBanca->setText(QStringLiteral("Banca Intesa"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(f.Banks()->fieldByName(QStringLiteral("CODABI"))->asString(), QStringLiteral("03069"));

    ASSERT_TRUE(f.Modifica());
    EXPECT_EQ(f.Mode(), QStringLiteral("MODIFICA"));
    f.EdtDesBanca->setText(QStringLiteral("Banca Intesa Sanpaolo"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(banks(QStringLiteral("Banca Intesa Sanpaolo")), 1);

    ASSERT_TRUE(f.Modifica());
    boxes.push(ResultYes);
    ASSERT_TRUE(f.Cancella()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(f.Mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(banks(QStringLiteral("Banca Intesa Sanpaolo")), 0);
}

} // namespace
