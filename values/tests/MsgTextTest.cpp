#include "values/MsgText.h"

#include <gtest/gtest.h>

using namespace corvan;

TEST(MsgText, SplitsAtTheFirstParenthesis)
{
    struct Case { const char* text; const char* order; const char* message; const char* details; const char* shown; };
    const Case cases[] = {
        { "Errore (ORA-1)", "", "Errore ", "(ORA-1)", "Errore" },
        { "Operazione completata", "", "Operazione completata", "", "Operazione completata" },
        { "", "", "", "", "" },
        { "   ", "", "", "   ", "" },              // blank: everything goes to the details
        { "(ORA-1)", "", "", "(ORA-1)", "" },
        { "a (b) (c)", "", "a ", "(b) (c)", "a" },
        { "  Errore  (x", "", "  Errore  ", "(x", "Errore" },
        // Joined texts: the current language's version, the Italian words before the details.
        { "Errore (ORA-1)‡Fehler (ORA-1 de)", "0S1S----1", "Fehler ", "Errore  (ORA-1 de)", "Fehler" },
        { "Errore (ORA-1)‡Fehler (ORA-1 de)", "0S1S----0", "Errore ", "(ORA-1)", "Errore" },
        { "Errore‡Fehler (x)", "0S1S----1", "Fehler ", "Errore (x)", "Fehler" },
        { "Errore (a)‡Fehler", "0S1S----1", "Fehler", "Errore  ", "Fehler" },
        // Current language missing from the order: the text stays whole.
        { "Errore (ORA-1)‡Fehler (x)", "0S1S----3", "Errore ", "Errore  (ORA-1)‡Fehler (x)", "Errore" },
        // Italian not in the order: no prefix.
        { "Fehler (x)‡Erreur (y)", "1S3S----3", "Erreur ", "(y)", "Erreur" },
        // No language choice without an order string or a current digit.
        { "Errore (a)‡Fehler (b)", "", "Errore ", "(a)‡Fehler (b)", "Errore" },
        { "Errore (a)‡Fehler (b)", "0S1S----", "Errore ", "(a)‡Fehler (b)", "Errore" },
        // A break of line feed and carriage return is one line break.
        { "Attenzione!\n\rSicuri?", "", "Attenzione!\n\rSicuri?", "", "Attenzione!\nSicuri?" },
        { "Attenzione!\r\nSicuri?", "", "Attenzione!\r\nSicuri?", "", "Attenzione!\nSicuri?" },
        // A plain text in a multi-language session is split as it is.
        { "Errore (a)", "0S1S----1", "Errore ", "(a)", "Errore" },
    };
    for (const auto& c : cases) {
        const MsgTextParts p = SplitMessageText(QString::fromUtf8(c.text), QString::fromUtf8(c.order));
        EXPECT_EQ(p.message, QString::fromUtf8(c.message)) << c.text << " / " << c.order;
        EXPECT_EQ(p.details, QString::fromUtf8(c.details)) << c.text << " / " << c.order;
        EXPECT_EQ(p.shownMessage(), QString::fromUtf8(c.shown)) << c.text << " / " << c.order;
    }
}
