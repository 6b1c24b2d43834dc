#include "inventory/tables/FrmStampaLocalizzazioni.h"
#include "inventory/tables/FrmStampaEdifici.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "inventory/common/InventorySql.h"
#include "print/DataSetPipeline.h"

#include "core/controls/CVEdit.h"
#include "core/table/FrmLookUp.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::inventory {

using controls::TCVDBLookupCombo;
using sql::L;

namespace {

const QStringList kLanguageColumns { QStringLiteral("DESTOPONIMO"), QStringLiteral("DESSTRADA"), QStringLiteral("PIANO"),
    QStringLiteral("DESFRAZIONE"), QStringLiteral("DESCITTA"), QStringLiteral("DESEDIFICIO"), QStringLiteral("DESLOCALE") };

const QStringList kStreetColumns { QStringLiteral("DESTOPONIMO"), QStringLiteral("DESSTRADA"), QStringLiteral("DESFRAZIONE"),
    QStringLiteral("DESCITTA") };

} // namespace

TFormStampaLocalizzazioni::TFormStampaLocalizzazioni(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm("FormStampaLocalizzazioni", false, session, proc, L("pkInventStampe"), parent)
{
    UseTr(&TFormStampaLocalizzazioni::tr);
    SetAmountFormat(L(InventoryAmountFormat), QString());
    HeadingLabel = L("labelComune");
    TDataSource *streets = nullptr, *buildings = nullptr, *rooms = nullptr;
    // the streets in their list's order, which their index gives
    PIStrade = sql::Make(this, session, "PIStrade",
        L("SELECT t.IDSTRADA AS ID, t.IDSTRADA, ") + sql::Joined("tp", "DESTOPONIMO") + L(", ") + sql::Joined("t", "DESSTRADA") + L(", ") +
            sql::Joined("fr", "DESFRAZIONE") + L(", ") + sql::Joined("ci", "DESCITTA") +
            L(" FROM PISTRADE t LEFT JOIN PITOPONIMI tp ON tp.IDTOPONIMO = t.IDTOPONIMO LEFT JOIN PIFRAZIONI fr ON fr.IDFRAZIONE = t.IDFRAZIONE"
              " LEFT JOIN CPCITTA ci ON ci.IDRCITTA = t.IDRCITTA") +
            sql::Separator() + L(" ORDER BY t.ORDTOPONIMO, t.DESSTRADA, fr.DESFRAZIONE, ci.DESCITTA"),
        &streets, kStreetColumns);
    PIEdifici = sql::Make(this, session, "PIEdifici",
        L("SELECT e.IDEDIFICIO AS ID, e.IDEDIFICIO, ") + sql::Joined("e", "DESEDIFICIO") + L(" FROM PIEDIFICI e") + sql::Separator() +
            L(" ORDER BY 3"),
        &buildings, { L("DESEDIFICIO") });
    // the rooms of the building chosen
    PILocali = sql::Make(this, session, "PILocali",
        L("SELECT lo.NUMLOCALE AS ID, lo.NUMLOCALE, ") + sql::Joined("lo", "DESLOCALE") + L(" FROM PILOCALI lo") + sql::Separator() +
            L(" WHERE lo.IDEDIFICIO = :IDEDIFICIO ORDER BY lo.NUMLOCALE"),
        &rooms, { L("DESLOCALE") });
    Query = new TCVOraTable(session, QString(), this);
    Query->setObjectName(L("Query"));

    auto combo = [this](QGridLayout* grid, int row, const char* name, const char* caption, TDataSource* source, const char* key,
                     const char* shown) {
        AddLabel(grid, row, 0, QByteArray(name).replace("CB", "Lbl").constData(), caption);
        auto* c = new TCVDBLookupCombo(grid->parentWidget());
        c->setObjectName(L(name));
        c->SetLookupTable(source);
        c->SetLookupField(L(key));
        c->SetSelected({ L(shown) + L("\t40\t") });
        grid->addWidget(c, row, 1);
        return c;
    };
    // the street: its key, hidden, from the look-up; what it is named by beside
    QGridLayout* street = AddBox(QT_TR_NOOP(" Strada "), "GBStrada");
    EdtIdStrada = AddEdit(street, 0, 1, "EdtIdStrada", 0, false);
    EdtIdStrada->hide();
    AddLink(street, 0, 0, "LblStradaLink", QT_TR_NOOP("Strada"), [this, streets] {
        table::TPar par;
        Entry(par, EdtIdStrada, "IDSTRADA");
        LookUp(streets, par);
    });
    BtnDelStrada = new QToolButton(street->parentWidget());
    BtnDelStrada->setObjectName(L("BtnDelStrada"));
    BtnDelStrada->setText(L("X"));
    connect(BtnDelStrada, &QToolButton::clicked, EdtIdStrada, [this] { EdtIdStrada->SetText(QString()); });
    street->addWidget(BtnDelStrada, 0, 1, Qt::AlignLeft);
    const struct {
        const char *caption, *name;
    } shown[] = { { QT_TR_NOOP("Toponimo"), "LblToponimo" }, { QT_TR_NOOP("Descrizione"), "LblStrada" }, { QT_TR_NOOP("Frazione"), "LblFrazione" },
        { QT_TR_NOOP("Citta'"), "LblCitta" } };
    for (int i = 0; i < 4; ++i) {
        AddLabel(street, i + 1, 0, QByteArray(shown[i].name).append("Cap").constData(), shown[i].caption);
        m_streetLabels[i] = AddLabel(street, i + 1, 1, shown[i].name);
    }
    connect(EdtIdStrada, &QLineEdit::textChanged, this, [this] { showStreet(); });
    retranslateStreet();
    QGridLayout* place = AddBox(QT_TR_NOOP(" Edificio\\Locale "), "GBEdificio");
    CBEdificio = combo(place, 0, "CBEdificio", QT_TR_NOOP("Edificio"), buildings, "IDEDIFICIO", "DESEDIFICIO");
    CBLocale = combo(place, 1, "CBLocale", QT_TR_NOOP("Locale"), rooms, "NUMLOCALE", "DESLOCALE");
    street->setColumnStretch(1, 1);
    place->setColumnStretch(1, 1);
    // a new building lists its rooms and empties the room chosen
    connect(CBEdificio, &TCVDBLookupCombo::OnChange, this, [this] {
        bool number = false;
        const qint64 key = CBEdificio->LookupValue().trimmed().toLongLong(&number);
        PILocali->close();
        PILocali->paramByName(L("IDEDIFICIO")).setValue(number ? QVariant(key) : QVariant());
        PILocali->open();
        CBLocale->SetLookupValue(QString());
    });
    Criteria()->addStretch(1);
    ClosedAfterPrint({Query});
}

TFormStampaLocalizzazioni::~TFormStampaLocalizzazioni() { done(QDialog::Rejected); }

void TFormStampaLocalizzazioni::ShowForm(const QString& caption, const QString& user, TCVOraSession* session, TCVStoredProc* proc)
{
    TFormStampaLocalizzazioni form(session, proc);
    Run(form, caption, user);
}

QString TFormStampaLocalizzazioni::TemplateName() const { return L("RptStampaLocalizzazioni.rtm"); }

void TFormStampaLocalizzazioni::OnShow()
{
    PIStrade->open();
    PIEdifici->open();
    PILocali->open();
    Abbandona();
}

void TFormStampaLocalizzazioni::showStreet()
{
    const QString key = EdtIdStrada->GetText().trimmed();
    if (key.isEmpty()) {
        for (QLabel* l : m_streetLabels)
            l->clear();
        return;
    }
    // a key of no street leaves what was shown
    bool number = false;
    const qint64 id = key.toLongLong(&number);
    if (!number || !PIStrade->active() || !PIStrade->locate(L("IDSTRADA"), id))
        return;
    for (int i = 0; i < 4; ++i)
        m_streetLabels[i]->setText(PIStrade->languageDisplayText(PIStrade->fieldByName(kStreetColumns[i])->asString()));
}

void TFormStampaLocalizzazioni::retranslateStreet()
{
    BtnDelStrada->setToolTip(tr("Elimina la selezione"));
    showStreet();
}

void TFormStampaLocalizzazioni::changeEvent(QEvent* event)
{
    print::TPrintForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateStreet();
}

void TFormStampaLocalizzazioni::Abbandona()
{
    EdtIdStrada->SetText(QString());
    CBLocale->SetLookupValue(QString());
    CBEdificio->SetLookupValue(QString());
}

bool TFormStampaLocalizzazioni::Check()
{
    const bool street = !EdtIdStrada->GetText().trimmed().isEmpty(), building = !CBEdificio->LookupValue().trimmed().isEmpty(),
               room = !CBLocale->LookupValue().trimmed().isEmpty();
    if ((street || building || room) && (!room || building))
        return true;
    ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
    return false;
}

bool TFormStampaLocalizzazioni::PreparaDati()
{
    QStringList args { EdtIdStrada->GetText().trimmed(), CBEdificio->LookupValue().trimmed(), CBLocale->LookupValue().trimmed(), GetSessionCode(),
        L("?") };
    if (!CallPrintFunction(L("fnVwPRNLocalizzazioni"), args, { 4 }, { Query }))
        return false;
    return OpenOnView(Query, Views().value(0), L("IDLOCALIZZAZ"), L("IDLOCALIZZAZ"), kLanguageColumns);
}

bool TFormStampaLocalizzazioni::HasData() { return Query->active() && !Query->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaLocalizzazioni::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), Query));
    return p;
}

void TFormStampaLocalizzazioni::CloseData()
{
    Query->close();
    PILocali->close();
    PIEdifici->close();
    PIStrade->close();
}

} // namespace corvan::inventory
