// The side tables of VAT written by their own forms (package "pkIvaTabBase"): the price list of the
// articles an invoice can draw on and the payment methods an invoice carries.
//
// An article code is unique (compared without case and blanks around it); a price is not negative.
// One payment method at most is the default: making one the default takes the flag off the others.

#include "database/invoices/InvoiceSchema.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void CheckArticle(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete)
        return;
    const QString code = w.text(S("CODART")).trimmed();
    if (code.isEmpty())
        w.refuse(S("Il codice dell'articolo è obbligatorio."));
    w.set(S("CODART"), code);
    if (w.text(S("DESDETTART")).section(LangSeparator, 0, 0).trimmed().isEmpty())
        w.refuse(S("La descrizione dell'articolo è obbligatoria."));
    if (w.value(S("IDALIQ")).isNull())
        w.refuse(S("L'aliquota dell'articolo è obbligatoria."));
    if (w.value(S("IMPUNI")).isNull())
        w.set(S("IMPUNI"), 0);
    if (w.value(S("IMPUNI")).toLongLong() < 0)
        w.refuse(S("Il prezzo unitario non può essere negativo."));
    const qint64 self = w.value(S("IDLISTINO")).isNull() ? 0 : w.value(S("IDLISTINO")).toLongLong();
    if (w.sql().exists(S("SELECT 1 FROM CILISTINO WHERE UPPER(TRIM(CODART)) = UPPER(?) AND IDLISTINO <> ?"), {code, self}))
        w.refuse(S("Esiste già un articolo con il codice %1.").arg(code));
}

void CheckPaymentMethod(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete) {
        if (w.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDMODALITAPAG = ?"), {w.value(S("IDMODALITAPAG"))}))
            w.refuse(S("La modalità di pagamento è usata da delle fatture: non può essere cancellata."));
        return;
    }
    if (w.text(S("DESMODALITAPAG")).section(LangSeparator, 0, 0).trimmed().isEmpty())
        w.refuse(S("La descrizione della modalità di pagamento è obbligatoria."));
    const QString flag = w.text(S("FLDEFAULT")).trimmed().toUpper();
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        w.refuse(S("Indicare se la modalità di pagamento è quella di default (S o N)."));
    w.set(S("FLDEFAULT"), flag);
    const QString xml = w.text(S("CODMODPAGXML")).trimmed().toUpper();
    w.set(S("CODMODPAGXML"), xml.isEmpty() ? QVariant() : QVariant(xml));
    if (!xml.isEmpty() && !w.sql().exists(S("SELECT 1 FROM CIMODALITAPAGXML WHERE CODMODPAGXML = ?"), {xml}))
        w.refuse(S("Il tipo XML %1 non esiste tra le modalità di pagamento della fattura elettronica.").arg(xml));
    if (flag == QLatin1String("S")) {
        const qint64 self = w.value(S("IDMODALITAPAG")).isNull() ? 0 : w.value(S("IDMODALITAPAG")).toLongLong();
        w.sql().exec(S("UPDATE CIMODALITAPAG SET FLDEFAULT = 'N' WHERE FLDEFAULT = 'S' AND IDMODALITAPAG <> ?"), {self});
    }
}

} // namespace

void RegisterVatSideTableFunctions()
{
    const QString pk = S("pkIvaTabBase");
    Module& m = DeclareModule(S("invoices"), InvoicesModuleVersion);
    const QStringList article{S("CODART"), S("DESDETTART"), S("IMPUNI"), S("IDALIQ")};
    m.entity(pk, S("CIListino"), S("CILISTINO")).generatedKey().ins(article).upd(article).check(CheckArticle);
    const QStringList method{S("DESMODALITAPAG"), S("FLDEFAULT"), S("CODMODPAGXML")};
    m.entity(pk, S("CIModalitaPag"), S("CIMODALITAPAG")).generatedKey().ins(method).upd(method).check(CheckPaymentMethod);
}

} // namespace corvan::db
