// A sample form with every own control, saved as a picture in the build folder so that its look can be
// checked by eye, at 100 % and (in a child process with QT_SCALE_FACTOR=2) at 200 %.
#include "values/MultiLang.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Shader.h"
#include "core/forms/CVDialogs.h"
#include "core/forms/FrameGestAttesa.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QHeaderView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using namespace corvan::forms;

namespace {

// Builds its data in memory and binds the controls to it, so the picture needs no database. The
// values are chosen to bring out different looks: an empty mandatory field, a code that fails its
// lookup, a negative amount, a percentage and a filled combo.
class SampleForm : public QDialog {
public:
    SampleForm()
    {
        setObjectName(QStringLiteral("FormCampione"));
        setWindowTitle(QStringLiteral("Capitoli di spesa"));

        // The fields are declared before open, and the records appended after it, each with its
        // values in the order of the fields.
        chapters.addField(QStringLiteral("CAPITOLO"), FieldType::Text, 6);
        chapters.addField(QStringLiteral("ARTICOLO"), FieldType::Text, 4);
        chapters.addField(QStringLiteral("DESCR"), FieldType::Text, 40);
        chapters.addField(QStringLiteral("STANZIATO"), FieldType::Amount);
        chapters.open();
        chapters.appendRecord({ "100", "1", "Stipendi del personale", qlonglong(12500000) });
        chapters.appendRecord({ "100", "2", "Contributi previdenziali", qlonglong(3480050) });
        chapters.appendRecord({ "200", "1", "Affitti passivi", qlonglong(1800000) });
        chapters.appendRecord({ "310", "4", "Manutenzione strade", qlonglong(-25075) });
        chapters.appendRecord({ "420", "1", "Servizi informatici", qlonglong(990000) });
        // Appending leaves the cursor on the last record; this puts it back on the first, so the
        // grid starts from the top.
        chapters.first();
        chapterSource.setDataSet(&chapters);

        payments.addField(QStringLiteral("COD"), FieldType::Text, 4);
        payments.addField(QStringLiteral("DESPAGAMENTO"), FieldType::Text, 40);
        payments.open();
        payments.appendRecord({ "BON", "Bonifico bancario" });
        payments.appendRecord({ "CON", "Contanti" });
        paymentSource.setDataSet(&payments);
        act.addField(QStringLiteral("COD"), FieldType::Text, 4);
        act.addField(QStringLiteral("DATAATTO"), FieldType::Date);
        act.open();
        // The one record that the date and the payment controls below both show.
        act.appendRecord({ "BON", QDate(2024, 3, 15) });
        actSource.setDataSet(&act);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);

        auto* header = new TShader(this);
        header->setObjectName(QStringLiteral("ShaderTitolo"));
        header->SetComponentStyle(0);
        header->SetDirection(true);
        header->setFixedHeight(40);
        auto* headerLayout = new QHBoxLayout(header);
        headerLayout->setContentsMargins(12, 4, 8, 4);
        auto* title = new TCVLabel(QStringLiteral("Capitoli di spesa"), header);
        QFont big = title->font();
        big.setBold(true);
        big.setPointSizeF(big.pointSizeF() * 1.3);
        title->setFont(big);
        headerLayout->addWidget(title);
        headerLayout->addStretch(1);
        // There is no session here, so a context with a fixed order and user type is set just
        // while the frame is built: Italian current, German on offer, and a user who may switch.
        // The two empty functions are not needed for a picture.
        SetLanguageContext({ [] { return QStringLiteral("0S1S----0"); }, {}, [] { return QStringLiteral("M"); }, {} });
        auto* language = new TFrmFramLang(header);
        // The context belongs to the whole program, so it is emptied at once and does not reach
        // anything made later.
        SetLanguageContext({});
        headerLayout->addWidget(language);
        outer->addWidget(header);

        auto* body = new QWidget(this);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(10, 10, 10, 6);
        outer->addWidget(body, 1);

        auto* data = new QGroupBox(QStringLiteral("Dati del capitolo"), body);
        auto* grid = new QGridLayout(data);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(6);
        int row = 0;
        // The grid has four columns: labels right-aligned in 0 and 2, their controls in 1 and 3.
        // The row is passed in, because the callers step it only when both pairs are placed.
        auto label = [&](const QString& text, int r, int c) {
            auto* l = new TCVLabel(text, data);
            grid->addWidget(l, r, c, Qt::AlignRight | Qt::AlignVCenter);
        };

        label(QStringLiteral("Capitolo"), row, 0);
        auto* chapter = new TCVEdit(data);
        chapter->setObjectName(QStringLiteral("EdtCapitolo"));
        chapter->SetText(QStringLiteral("100"));
        chapter->setMaximumWidth(90);
        grid->addWidget(chapter, row, 1);
        auto* chapterDescr = new TCVLabel(QStringLiteral("Stipendi del personale"), data);
        grid->addWidget(chapterDescr, row, 2, 1, 2);
        ++row;

        label(QStringLiteral("Articolo"), row, 0);
        auto* article = new TCVEdit(data);
        article->setObjectName(QStringLiteral("EdtArticolo"));
        article->setMaximumWidth(90);
        // Mandatory and left without a text, so the picture shows how a missing entry looks.
        article->SetMandatory(true);
        grid->addWidget(article, row, 1);
        label(QStringLiteral("Codice SIOPE"), row, 2);
        auto* siope = new TCVEdit(data);
        siope->setObjectName(QStringLiteral("EdtSiope"));
        siope->SetLookupSource(&chapterSource);
        siope->SetLookupField(QStringLiteral("CAPITOLO"));
        siope->EnabledValidation = true;
        // 9999 is the CAPITOLO of none of the five records, so the lookup finds nothing and the
        // control shows its state for a wrong code. Validate is called by hand because no user
        // leaves the field here.
        siope->SetText(QStringLiteral("9999"));
        siope->Validate();
        grid->addWidget(siope, row, 3);
        ++row;

        label(QStringLiteral("Importo"), row, 0);
        auto* amount = new TCVCurrencyEdit(data);
        amount->setObjectName(QStringLiteral("EdtImporto"));
        // Cents: 123450 stands for 1.234,50.
        amount->SetAmount(Amount::fromCents(123450));
        grid->addWidget(amount, row, 1);
        label(QStringLiteral("Aliquota"), row, 2);
        auto* rate = new TCVCurrencyEdit(data);
        rate->setObjectName(QStringLiteral("EdtAliquota"));
        rate->SetPercentage(true);
        rate->SetValue(22);
        grid->addWidget(rate, row, 3);
        ++row;

        label(QStringLiteral("Data atto"), row, 0);
        auto* date = new TCVDBDateTime(data);
        date->setObjectName(QStringLiteral("DtpDataAtto"));
        date->SetDataSource(&actSource);
        date->SetDataField(QStringLiteral("DATAATTO"));
        grid->addWidget(date, row, 1);
        label(QStringLiteral("Pagamento"), row, 2);
        auto* combo = new TCVDBLookupCombo(data);
        combo->setObjectName(QStringLiteral("CmbPagamento"));
        // The description is the field to show in the list, while COD is the one to match. The act
        // holds BON, so the combo finds the first payment record and shows "Bonifico bancario".
        combo->SetSelected({ QStringLiteral("DESPAGAMENTO\t24\tPagamento") });
        combo->SetLookupField(QStringLiteral("COD"));
        combo->SetLookupTable(&paymentSource);
        combo->SetDataField(QStringLiteral("COD"));
        combo->SetDataSource(&actSource);
        grid->addWidget(combo, row, 3);
        ++row;

        auto* visibility = new TCVRadioGroup(data);
        visibility->setObjectName(QStringLiteral("RgVisibilita"));
        visibility->setTitle(QStringLiteral("Visibilità"));
        visibility->SetColumns(3);
        visibility->SetItems({ QStringLiteral("ME STESSO"), QStringLiteral("IL MIO GRUPPO"), QStringLiteral("TUTTI") });
        // Runs parallel to the items, entry by entry: G is the second value and so selects IL MIO
        // GRUPPO. A new item needs its value at the same place.
        visibility->Values = QStringList { QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("T") };
        visibility->SetValue(QStringLiteral("G"));
        grid->addWidget(visibility, row, 0, 1, 4);
        ++row;

        label(QStringLiteral("Note"), row, 0);
        auto* memo = new TCVMemo(data);
        memo->setObjectName(QStringLiteral("MemoNote"));
        memo->setPlainText(QStringLiteral("Capitolo soggetto a vincolo di destinazione."));
        // A fixed height for the memo, so that the spare height of the form goes to the grid
        // below.
        memo->setFixedHeight(48);
        grid->addWidget(memo, row, 1, 1, 3);
        grid->setColumnStretch(3, 1);
        bodyLayout->addWidget(data);

        auto* list = new TCVwwDBGrid(body);
        list->setObjectName(QStringLiteral("GrdCapitoli"));
        list->SetDataSource(&chapterSource);
        // The second list gives the widths in the order of the field names, so both must keep the
        // same length: DESCR gets 28.
        list->SetColumns({ QStringLiteral("CAPITOLO"), QStringLiteral("ARTICOLO"), QStringLiteral("DESCR"),
                           QStringLiteral("STANZIATO") },
                         { 8, 6, 28, 14 });
        list->horizontalHeader()->setStretchLastSection(true);
        list->setMinimumHeight(130);
        bodyLayout->addWidget(list, 1);

        auto* buttons = new QDialogButtonBox(body);
        buttons->addButton(QStringLiteral("&Conferma"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("&Annulla"), QDialogButtonBox::RejectRole);
        bodyLayout->addWidget(buttons);

        bar = new TCVStatusBar(this);
        bar->AddPanel(QStringLiteral("Permessi"), 130)->setText(QStringLiteral("Controllo Completo"));
        bar->AddPanel(QStringLiteral("Utente"), 150)->setText(QStringLiteral("UTENTE : MROSSI"));
        bar->AddPanel(QStringLiteral("Modo"), 90)->setText(QStringLiteral("MODIFICA"));
        // The hint comes last, since the wait frame puts its text in the last panel and adds its
        // animation after it.
        bar->AddPanel(QStringLiteral("Hint"));
        outer->addWidget(bar);
        resize(760, 580);
    }

    // The sets and sources are members, so they exist before the constructor's body binds controls
    // to them. Each set is declared ahead of its source, which is therefore destroyed first.
    TDataSet chapters;
    TDataSource chapterSource;
    TDataSet payments;
    TDataSource paymentSource;
    TDataSet act;
    TDataSource actSource;
    TCVStatusBar* bar = nullptr;
};

// The folder of the test program, which the parent and its child process share. That is how the
// parent finds the picture written by the child.
QString shotPath(const QString& suffix)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sample-form-") + suffix + QStringLiteral(".png");
}

// Writes two pictures, the form with its wait frame and the message box with open details. It
// returns void because the ASSERT macros need that; a failed one leaves only this function, not
// the calling test.
void saveSample(const QString& suffix)
{
    SampleForm form;
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    ShowWaitFrame(form.bar, WaitWorking);
    // Lets the new panels be laid out and painted before the picture is taken.
    QApplication::processEvents();
    const QImage shot = form.grab().toImage();
    // Hidden before the assertions: one that fails returns at once and destroys the form, and the
    // frame sits in that form's bar.
    HideWaitFrame();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(shotPath(suffix)));

    // The part in brackets becomes the details, so the click on Dettagli below has something to
    // unfold.
    TFrmMsgDlg box(MsgRequest { AppMessageCaption,
                                QStringLiteral("Impossibile registrare l'impegno: disponibilità insufficiente sul capitolo "
                                               "(ORA-20001: disponibilita' residua 1.234,50)"),
                                IconError, BtnOk | BtnDettagli });
    box.show();
    (void)QTest::qWaitForWindowExposed(&box);
    box.BtnDettagli->click();
    QApplication::processEvents();
    ASSERT_TRUE(box.grab().toImage().save(QCoreApplication::applicationDirPath() + QStringLiteral("/message-box-")
                                          + suffix + QStringLiteral(".png")));
}

TEST(Screenshot, SampleFormAt100And200Percent)
{
    // The variable tells the child from the parent. Without this branch the child would start a
    // child of its own, and so on.
    if (qEnvironmentVariableIsSet("CORVAN_SCREENSHOT_CHILD")) {
        // Run by the parent with QT_SCALE_FACTOR=2.
        saveSample(QStringLiteral("200"));
        return;
    }
    saveSample(QStringLiteral("100"));
    // Read back from disk, so that both sizes come from saved files and count real pixels.
    const QImage normal(shotPath(QStringLiteral("100")));
    ASSERT_FALSE(normal.isNull());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt reads the scale factor when the application object is made, so this running program
    // cannot change its own and a new process is needed.
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    // Draws without a screen, so the child opens no window on the desktop.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CORVAN_SCREENSHOT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The filter repeats the name of this test and must be changed along with it. Otherwise the
    // child would run nothing and write no picture.
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_filter=Screenshot.SampleFormAt100And200Percent") });
    // Gives the child a minute to finish, so a hanging one fails the test instead of blocking it.
    ASSERT_TRUE(child.waitForFinished(60000));
    // The child's failed checks reach the parent only through its exit code; its output is added
    // to tell which one it was.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    const QImage doubled(shotPath(QStringLiteral("200")));
    // A form of 760 by 580 must give 1520 by 1160. Any other size means that the layout itself
    // changed with the scale.
    EXPECT_EQ(doubled.size(), normal.size() * 2) << "the same layout in twice the pixels";
}

} // namespace
