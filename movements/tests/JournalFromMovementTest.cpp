// The journal-entry form opened from a movement form carries its own title after the body's name,
// not the title of the form it was opened from.

#include "core/menu/CommandDispatcher.h"
#include "movements/MovementFormTools.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace corvan::movements
{
namespace
{

// Both captions are UTF-8 literals, read with fromUtf8 because the journal's title has an accented
// letter.
struct CaptionCase {
    const char* caller;
    const char* journal;
};

// A handler registered in place of the form keeps the arguments, so no window opens. The third
// caller has no body's name before its title, and the journal's title must then stand alone.
TEST(JournalFromMovement, TheJournalFormCarriesItsOwnTitleAfterTheBodysName)
{
    const QString procedure = QStringLiteral("TFormGestPrimaNota.ShowForm");
    CommandDispatcher& d = CommandDispatcher::instance();
    d.Unregister(procedure);
    // The dispatcher is shared by the whole process and the handler refers to a local, so it is
    // removed however the test ends.
    const auto unregister = qScopeGuard([&] { d.Unregister(procedure); });
    ShowFormArgs received;
    d.RegisterShowForm(procedure, [&](const ShowFormArgs& a) {
        received = a;
        return QVariant();
    });
    const CaptionCase cases[] = {
        { "COMUNE DI ESEMPIO - Gestione degli impegni di spesa",
            "COMUNE DI ESEMPIO - Prima nota della contabilità economica" },
        { "COMUNE DI ESEMPIO - Gestione dei mandati di pagamento",
            "COMUNE DI ESEMPIO - Prima nota della contabilità economica" },
        { "Gestione Spese", "Prima nota della contabilità economica" },
    };
    for (const CaptionCase& c : cases) {
        // Emptied so that a call which never arrives cannot pass on the previous case's values.
        received = {};
        form::OpenJournalEntries(QString::fromUtf8(c.caller), QStringLiteral("ADMIN"), QStringLiteral("1111"),
            2, QStringLiteral("701"));
        EXPECT_EQ(received.caption, QString::fromUtf8(c.journal)) << c.caller;
        EXPECT_EQ(received.user, QStringLiteral("ADMIN"));
        EXPECT_EQ(received.rights, QStringLiteral("1111"));
        // The order differs from the call's: a 0, the movement's id, then the 2 passed before it.
        EXPECT_EQ(received.constants, (QVariantList { 0, QStringLiteral("701"), 2 }));
    }
}

} // namespace
} // namespace corvan::movements
