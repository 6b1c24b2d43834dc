#include "petty_cash/FrmDlgAccBEc.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormDlgAccBEc::Driver g_driver;

} // namespace

TFormDlgAccBEc::Driver TFormDlgAccBEc::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

int TFormDlgAccBEc::ShowForm(QString&, const QString&)
{
    ShowMsgDlg(tr("Elenco Accertamenti"), CommandNotAvailableText(tr("Elenco Accertamenti")), IconInfo, BtnOk);
    return 2;
}

TFormDlgAccBEc::TFormDlgAccBEc(TCVOraQuery* assessments) : m_assessments(assessments)
{
    setObjectName(L("FormDlgAccBEc"));
    auto* root = new QVBoxLayout(this);
    m_source = new TDataSource(assessments, this);
    GridAccertamenti = new controls::TCVwwDBGrid(this);
    GridAccertamenti->setObjectName(L("GridAccertamenti"));
    GridAccertamenti->SetDataSource(m_source);
    GridAccertamenti->SetColumns({L("ESER"), L("NUMACC"), L("DTAACC"), L("IMPINI"), L("DESESTESA")});
    root->addWidget(GridAccertamenti, 1);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), &TFormDlgAccBEc::tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, [this] {
        if (m_assessments->active() && !m_assessments->isEmpty())
            done(1);
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    connect(GridAccertamenti, &QAbstractItemView::doubleClicked, this, [this] { BtnConferma->click(); });
    resize(640, 420);
    retranslateUi();
}

void TFormDlgAccBEc::retranslateUi()
{
    SetTrCaption(this, QT_TR_NOOP("Elenco Accertamenti"), &TFormDlgAccBEc::tr, CaptionRole::WindowTitle);
    RetranslateCaptions(this);
}

void TFormDlgAccBEc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int TFormDlgAccBEc::ShowForm(TCVOraQuery* assessments, QString& idAcc, QString& numAcc, const QString& kind, QString& idCapitolo,
                             QString& art, QString& cap, QString& desEstesa, QString& impIni, QString& dtaAcc, QString& eser)
{
    if (!assessments || kind.trimmed().toUpper() != QLatin1String("Q"))
        return ShowForm(idAcc, kind);
    const QString filter = assessments->filterSql();
    const bool wasOpen = assessments->active();
    assessments->close();
    assessments->setFilterSql(QString());
    assessments->open();
    int result = 2;
    {
        TFormDlgAccBEc form(assessments);
        if (g_driver) {
            form.show();
            result = g_driver(form);
        } else {
            result = form.exec();
        }
    }
    QVariant chosen;
    if (result == 1 && !assessments->isEmpty()) {
        const auto text = [&](const char* field) { return table::CurrentFieldText(assessments, field).trimmed(); };
        chosen = text("IDACC");
        idAcc = text("IDACC");
        numAcc = text("NUMACC");
        idCapitolo = text("IDCAPITOLO");
        art = text("ART");
        cap = text("CAP");
        desEstesa = table::ShownText(assessments->findField(L("DESESTESA")));
        const TField* amount = assessments->findField(L("IMPINI"));
        impIni = amount && !amount->isNull() ? amount->asAmount().toWireText() : QString();
        dtaAcc = table::ShownText(assessments->findField(L("DTAACC")));
        eser = text("ESER");
    }
    // the filter back, on the row chosen
    assessments->close();
    assessments->setFilterSql(filter);
    if (wasOpen || result == 1) {
        assessments->open();
        if (chosen.isValid())
            assessments->locate(L("IDACC"), chosen.toLongLong());
    }
    return result == 1 ? 1 : 2;
}

} // namespace corvan::petty_cash
