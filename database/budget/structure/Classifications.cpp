// The classifications the body defines for itself. Their links to commitments, chapters and payment
// orders (CFCLASSMOV) are written by the functions of the expenditure module.

#include "database/budget/structure/StructureInternal.h"

#include <QRegularExpression>

namespace corvan::db::budget {

// Registers the CFCLASS entity with a generated key and a check on its writes. A deletion is
// tested only for links in CFCLASSMOV; other writes have their code trimmed, tested for form, set
// back on the row and compared with the codes already there.
void DeclareClassifications(Module& m)
{
    m.entity(QStringLiteral("pkGestClass"), QStringLiteral("CFClass"), QStringLiteral("CFCLASS"))
        .generatedKey()
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete) {
                if (w.sql().exists(QStringLiteral("SELECT 1 FROM CFCLASSMOV WHERE IDCLASS = ?"), {w.value(QStringLiteral("IDCLASS"))}))
                    w.refuse(QStringLiteral("La classificazione è collegata a impegni, capitoli o mandati: non può essere cancellata"));
                return;
            }
            // The anchors hold the whole code to the pattern, so "AB-1" or ten letters do not
            // match.
            static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]{1,9}$"));
            const QString text = w.text(QStringLiteral("CODCLASS")).trimmed();
            if (!code.match(text).hasMatch())
                w.refuse(QStringLiteral("Il codice della classificazione ha da 1 a 9 lettere o cifre"));
            // The row keeps the trimmed code in the case it was typed: " ab1 " becomes "ab1".
            w.set(QStringLiteral("CODCLASS"), text);
            QVariantList args{text};
            // Codes differing only in case count as duplicates: "ab1" clashes with "AB1".
            QString sql = QStringLiteral("SELECT 1 FROM CFCLASS WHERE UPPER(CODCLASS) = UPPER(?)");
            // Without this exclusion an update that keeps its code would find its own row and be
            // refused.
            if (w.op() == EntityOp::Update) {
                sql += QStringLiteral(" AND IDCLASS <> ?");
                args << w.value(QStringLiteral("IDCLASS"));
            }
            if (w.sql().exists(sql, args))
                w.refuse(QStringLiteral("Esiste già una classificazione con il codice %1").arg(text));
        });
}

} // namespace corvan::db::budget
