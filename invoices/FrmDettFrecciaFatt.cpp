/*
 * Shows, read-only, the payment-slip flow rows of one invoice. ShowForm takes the key and the two
 * codes from the invoice current in CIFatture, Show binds the key, opens CIDettFreccia and copies
 * its current row into the labels, and run then displays the dialog. The labels are filled once
 * and are not bound to the query, so a change of row would not reach them. The two codes do not
 * come from the query, and they appear even when the invoice has no flow.
 */
#include "invoices/FrmDettFrecciaFatt.h"

#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::Field;
using table::Named;
using table::Shown;
QString L(const char* s) { return QString::fromUtf8(s); }

// The order is that of the grid rows: entry n captions row n, and retranslateUi looks it up by
// that index. QT_TRANSLATE_NOOP only marks the texts for extraction. The translation happens in
// tr, which is why the context has to be the full class name.
const char* const kCaptions[] = {
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Esercizio :"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "N° Tracciato :"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Ident. Freccia"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Creato il :"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Progressivo N° :"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Data pagamento :"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Data val. accr. :"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Cod. SIA"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormDettFrecciaFatt", "Codice Fattura"),
};

} // namespace

TFormDettFrecciaFatt::TFormDettFrecciaFatt(QWidget* parent) : TAttributeDialog(L("FormDettFrecciaFatt"), parent)
{
    // The inner join needs both ESER and NUMTRAC, as the flow number is matched within its year,
    // and a slip whose flow has no CIFRECCIA row is left out. The order decides which slip is
    // shown when an invoice has several: the lowest year, then flow, then progressive number.
    CIDettFreccia = lookup("CIDettFreccia",
                           L("SELECT d.IDFATT, d.ESER, d.NUMTRAC, f.NOMESUP, f.DTACREAZSUP, d.NUMPROGR, d.DTAPAG, d.DTAVALACCR "
                             "FROM CIDETTFRECCIA d JOIN CIFRECCIA f ON f.ESER = d.ESER AND f.NUMTRAC = d.NUMTRAC "
                             "WHERE d.IDFATT = :IDFATT ORDER BY d.ESER, d.NUMTRAC, d.NUMPROGR"),
                           {}, nullptr, L("ESER;NUMTRAC;NUMPROGR"));
    // Typed as dates so that they are handled as dates when shown.
    for (const char* date : {"DTACREAZSUP", "DTAPAG", "DTAVALACCR"})
        CIDettFreccia->setColumnType(L(date), FieldType::Date);

    auto* outer = new QVBoxLayout(this);
    GrpTracciato = Named(new QGroupBox(this), "GrpTracciato");
    auto* g = new QGridLayout(GrpTracciato);
    // values, names and kCaptions run in parallel with nine entries each. A new row needs an entry
    // in all three at the same position and a higher loop limit below, or captions and values
    // drift apart.
    QLabel** values[] = {&LblEser, &LblNumTrac, &LblNomeSup, &LblDtaCreazSup, &LblNumProgr, &LblDtaPag, &LblDtaValAccr, &LblCodSia, &LblCodFatt};
    const char* names[] = {"LblEser", "LblNumTrac", "LblNomeSup", "LblDtaCreazSup", "LblNumProgr", "LblDtaPag", "LblDtaValAccr", "LblCodSia",
                           "LblCodFatt"};
    for (int n = 0; n < 9; ++n) {
        auto* caption = new QLabel(GrpTracciato);
        // Captions are collected in row order, because retranslateUi pairs m_captions with
        // kCaptions by index.
        m_captions << caption;
        *values[n] = Named(new QLabel(GrpTracciato), names[n]);
        (*values[n])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*values[n])->setFrameShape(QFrame::StyledPanel);
        (*values[n])->setMinimumWidth(160);
        g->addWidget(caption, n, 0);
        g->addWidget(*values[n], n, 1);
    }
    outer->addWidget(GrpTracciato);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    BtnChiudi = Named(new QPushButton(this), "BtnChiudi");
    // Keeps Enter from pressing the button merely because it has the focus, which a dialog's push
    // buttons otherwise do.
    BtnChiudi->setAutoDefault(false);
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(1); });
    bar->addWidget(BtnChiudi);
    outer->addLayout(bar);

    forms::ApplySessionLanguage(this);
    // Called here because the captions were created without text, and it needs m_captions,
    // GrpTracciato and BtnChiudi to exist.
    retranslateUi();
}

TFormDettFrecciaFatt::~TFormDettFrecciaFatt() = default;

void TFormDettFrecciaFatt::retranslateUi()
{
    setWindowTitle(tr("Dettaglio freccia"));
    GrpTracciato->setTitle(tr("Dettagli Tracciato"));
    for (int n = 0; n < m_captions.size(); ++n)
        m_captions.at(n)->setText(tr(kCaptions[n]));
    BtnChiudi->setText(tr("Chiudi"));
}

void TFormDettFrecciaFatt::Show(const QString& idFatt, const QString& codSia, const QString& codFatt)
{
    // The query is closed first so that a second call reads the rows of the new invoice. A blank
    // key binds null, and since IDFATT = NULL is true for no row, the result is then empty.
    CIDettFreccia->close();
    CIDettFreccia->paramByName(L("IDFATT")).setValue(idFatt.trimmed().isEmpty() ? QVariant() : QVariant(idFatt.trimmed().toLongLong()));
    CIDettFreccia->open();
    const std::pair<QLabel*, const char*> fields[] = {{LblEser, "ESER"},       {LblNumTrac, "NUMTRAC"}, {LblNomeSup, "NOMESUP"},
                                                      {LblDtaCreazSup, "DTACREAZSUP"}, {LblNumProgr, "NUMPROGR"}, {LblDtaPag, "DTAPAG"},
                                                      {LblDtaValAccr, "DTAVALACCR"}};
    // Field names are the query's column names, so a column renamed in the SELECT must be renamed
    // here too.
    for (const auto& [label, field] : fields)
        label->setText(Shown(CIDettFreccia, field));
    LblCodSia->setText(codSia);
    LblCodFatt->setText(codFatt);
}

void TFormDettFrecciaFatt::closeFlows() { CIDettFreccia->close(); }

void TFormDettFrecciaFatt::ShowForm()
{
    TDMIva* iva = TDMIva::instance();
    TDataSet* invoice = iva ? iva->CIFatture : nullptr;
    // The dialog lives on the stack and the query belongs to it, so closeFlows has to come before
    // the end of this function.
    TFormDettFrecciaFatt dialog;
    dialog.Show(Field(invoice, "IDFATT"), Field(invoice, "CODSIA"), Field(invoice, "CODFATT"));
    dialog.run();
    dialog.closeFlows();
}

} // namespace corvan::invoices
