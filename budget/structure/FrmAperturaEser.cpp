/*
 * Offers four operations on a budget year, each with a code, a title and an explanation, and runs
 * the chosen one through a single stored function. The choice decides which setting the year is
 * proposed from, and Run passes the year and the code on to the database, where the work is done.
 */
#include "budget/structure/FrmAperturaEser.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/StoredCall.h"

namespace corvan::budget {

TFormAperturaEser::TFormAperturaEser(QWidget* parent) : TFormYearChoice(parent)
{
    setObjectName(QStringLiteral("FormAperturaEser"));
    const QString quote = QStringLiteral("\"");
    // The codes are more than labels: ChoiceChanged tests for "C", and the stored function
    // receives a code as its second argument. The quotation marks are joined on separately, so the
    // translated pieces do not contain them.
    SetOperations(
        {{QStringLiteral("A"), tr("Apertura predisposizione anno"),
          tr("Vengono inizializzate le opzioni nella tabella delle Personalizzazioni, impostati Proposto e Stanziato pari all'Assestato "
             "pluriennale dell'esercizio di riferimento e ricalcolato l'Assestato anno precedente sui Capitoli nei Programmi e nei Centri "
             "di Costo.")},
         {QStringLiteral("C"), tr("Cambio esercizio in corso"),
          tr("Viene effettuato il cambio dell'esercizio in corso, impostandolo pari a quello di riferimento.")},
         {QStringLiteral("R"), tr("Ricalcolo assestato anno precedente"),
          tr("Viene ricalcolato il campo ") + quote + tr("Assestato dell'anno precedente") + quote +
              tr(" sui Capitoli e sui relativi Centri di Costo dell'esercizio di riferimento.")},
         {QStringLiteral("S"), tr("Stanziato e Proposto uguale ad  ") + quote + tr("Assestato Anno Prec.") + quote,
          tr("Impostazione degli importi STANZIATO e PROPOSTO uguale al massimo valore tra 'ASSESTATO dell'ANNO PRECEDENTE e "
             "l'Impegato/Accertato per i capitoli dell'anno selezionato. Per i programmi e i centri di costo l'assegnazione verrà "
             "effettuata solo per il primo prg/cdc utile, gli atri verranno impostati a 0.")}},
        QStringLiteral("C"));
}

void TFormAperturaEser::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormAperturaEser form;
    form.Setup(caption, user, rights, true);
    form.Prepare();
    form.exec();
}

// Uses the same source as ChoiceChanged does for "C", the code given last to SetOperations.
void TFormAperturaEser::Prepare() { ProposeFrom(QStringLiteral("ESERCORSO")); }

void TFormAperturaEser::ChoiceChanged()
{
    // "C" takes the year from ESERCORSO; "A", "R" and "S" take it from ANNOAPPBIL.
    ProposeFrom(Choice() == QLatin1String("C") ? QStringLiteral("ESERCORSO") : QStringLiteral("ANNOAPPBIL"));
}

bool TFormAperturaEser::Run(const QString& year, const QString& code)
{
    // The order is positional: year, operation code, session code. The function's outcome is
    // returned unchanged.
    QStringList args{year, code, GetSessionCode()};
    return CallStoredFunction(BudgetProc(), QStringLiteral("PkContPEG"), QStringLiteral("fnAperturaAnno"), args);
}

} // namespace corvan::budget
