// Parsing a definition into groups, details and available columns, and writing it back.

#include "print/catalogue/DefRepLayout.h"
#include "print/catalogue/DefinitionReader.h"

#include <gtest/gtest.h>

using namespace corvan::catalogue;

namespace {

// Groups own the first five comma-separated slots. Two are filled here, so four commas follow
// V.UFF: they pass the three empty slots before the first detail, V.NOME. A bracket holds caption,
// width, option, format code, available flag and order flag, so [Importo:80:True:E2:False:False]
// is a detail 80 wide, with its option on, format E2, not set aside and not ordered.
const QString TwoGroups = QStringLiteral(
    "SELECT  V.AREA [Area:100:True::False:True], V.UFF [Ufficio:90:False::False:True],,,, V.NOME [Nome:150:False::False:False], "
    "V.ANNO [Anno:60:False:I:False:False], V.IMPORTO [Importo:80:True:E2:False:False], V.NOTE [Note:100:False::True:False] "
    "FROM RPTMOV V WHERE V.ANNO = [INT:Anno] ORDER BY V.AREA [Area], V.UFF [Ufficio]");

TEST(ParseDefinizione, GroupsDetailsAvailableAndParts)
{
    const LayoutDefinizione l = ParseDefinizione(TwoGroups);
    // The sizes are asserted, not just expected, because the indexed reads below would run past
    // the end of a shorter list.
    ASSERT_EQ(l.groups.size(), 2u);
    ASSERT_EQ(l.details.size(), 3u);
    ASSERT_EQ(l.available.size(), 1u);
    EXPECT_EQ(l.groups[0].expression.toStdString(), "V.AREA");
    EXPECT_TRUE(l.groups[0].option);
    EXPECT_TRUE(l.groups[1].order);
    EXPECT_EQ(l.groups[1].width, 90);
    EXPECT_EQ(l.details[2].caption.toStdString(), "Importo");
    EXPECT_TRUE(l.details[2].option);
    EXPECT_EQ(l.details[2].format.toStdString(), "E2");
    EXPECT_EQ(l.available[0].expression.toStdString(), "V.NOTE");
    // FROM stops where WHERE begins, and the WHERE part stops before ORDER BY. When the text is
    // rebuilt, the ordering comes from the order flags of the elements.
    EXPECT_EQ(l.fromPart.toStdString(), "FROM RPTMOV V");
    EXPECT_EQ(l.wherePart.toStdString(), "WHERE V.ANNO = [INT:Anno]");
}

TEST(RicostruisciDefinizione, Cases)
{
    struct Case {
        const char* name;
        // Null stands for TwoGroups, which is a QString and cannot sit in this field.
        const char* stored;
        const char* rebuilt;
    };
    // Rebuilding normalizes the text as well as copying it. Width 0 becomes 100, an empty caption
    // becomes the expression T.A, and the option of the first detail is forced to False. An order
    // flag yields an ORDER BY even where the stored text had none, and an empty WHERE part leaves
    // two spaces before it.
    const Case cases[] = {
        { "two_groups_three_details_one_available", nullptr,
            "SELECT  V.AREA [Area:100:True::False:True], V.UFF [Ufficio:90:False::False:True],,,, V.NOME [Nome:150:False::False:False],"
            " V.ANNO [Anno:60:False:I:False:False], V.IMPORTO [Importo:80:True:E2:False:False], V.NOTE [Note:100:False::True:False] "
            "FROM RPTMOV V WHERE V.ANNO = [INT:Anno] ORDER BY V.AREA [Area], V.UFF [Ufficio]" },
        { "no_groups_no_ordered_details_no_order_by", "SELECT ,,,,, T.A [A:100:False::False:False] FROM T WHERE T.B = 1",
            "SELECT ,,,,, T.A [A:100:False::False:False] FROM T WHERE T.B = 1" },
        { "no_where_keeps_from_up_to_order_by", "SELECT ,,,,, T.A [A:100:False::False:True] FROM T ORDER BY T.A [A]",
            "SELECT ,,,,, T.A [A:100:False::False:True] FROM T  ORDER BY T.A [A]" },
        { "braced_expression_orders_by_alias",
            "SELECT ,,,,, T.A [A:100:False::False:False], {COALESCE(V.IMP,0)} TOTALE [Totale:80:True:E2:False:True] FROM V T",
            "SELECT ,,,,, T.A [A:100:False::False:False], {COALESCE(V.IMP,0)} TOTALE [Totale:80:True:E2:False:True] FROM V T  "
            "ORDER BY TOTALE [Totale]" },
        { "first_detail_never_totalled", "SELECT ,,,,, T.A [A:100:True::False:False], T.B [B:100:True::False:False] FROM T",
            "SELECT ,,,,, T.A [A:100:False::False:False], T.B [B:100:True::False:False] FROM T " },
        { "missing_width_and_caption_take_defaults", "SELECT ,,,,, T.A [:0:False::False:False] FROM T",
            "SELECT ,,,,, T.A [T.A:100:False::False:False] FROM T " },
    };
    for (const Case& c : cases) {
        const QString stored = c.stored ? QString::fromUtf8(c.stored) : TwoGroups;
        EXPECT_EQ(RicostruisciDefinizione(ParseDefinizione(stored)).toStdString(), std::string(c.rebuilt)) << c.name;
    }
}

TEST(RicostruisciDefinizione, TheRunnerReadsWhatTheFormWrites)
{
    LayoutDefinizione l = ParseDefinizione(TwoGroups);
    // the available column becomes a third group, the first detail leaves
    TElementi note = l.available[0];
    // Moving an element takes both steps: its flags and role must match the list it joins, since
    // the flags are written into the bracket and read again by the parser.
    note.available = false;
    note.order = true;
    note.role = RuoloElemento::Gruppo;
    l.groups.push_back(note);
    l.available.clear();
    // The detail is copied before the erase below, which would otherwise leave V.IMPORTO or V.ANNO
    // at the front to be taken instead.
    l.available.push_back(l.details[0]);
    l.available.back().available = true;
    l.details.erase(l.details.begin());
    const QString text = RicostruisciDefinizione(l);
    const DefinizioneReport d = LeggiDefinizioneReport(text, false);
    ASSERT_EQ(d.usedGroupings(), 3);
    EXPECT_EQ(d.groupings[2].fieldName.toStdString(), "NOTE");
    // Details and available columns come back in one list, with the available ones marked hidden:
    // ANNO, IMPORTO, then NOME.
    ASSERT_EQ(d.columns.size(), 3u);
    EXPECT_EQ(d.columns[0].fieldName.toStdString(), "ANNO");
    EXPECT_EQ(d.columns[1].formatCode.toStdString(), "E2");
    EXPECT_TRUE(d.columns[1].option);
    EXPECT_TRUE(d.columns[2].hidden);
    // The reader drops the table prefix, so V.AREA is reported as AREA. The new group is ordered
    // because its order flag was set above.
    EXPECT_EQ(d.orderFields, QStringList({ "AREA", "UFF", "NOTE" }));
    ASSERT_EQ(d.params.size(), 1u);
    // and the form reads it back unchanged
    EXPECT_EQ(RicostruisciDefinizione(ParseDefinizione(text)), text);
}

TEST(FormatoDefinizione, TextsAndCodes)
{
    // Several codes share one text: I, N and N0 all read "Intero", E2 and X2 the same amount text.
    const std::pair<const char*, const char*> cases[] = { { "", "Testo o Data" }, { "I", "Intero" }, { "N0", "Intero" },
        { "N", "Intero" }, { "N1", "Numerico (1 cifra decimale)" }, { "N3", "Numerico (3 cifre decimali)" }, { "E", "Importo" },
        { "E1", "Importo (1 cifra decimale)" }, { "E2", "Importo (2 cifre decimali)" }, { "X2", "Importo (2 cifre decimali)" } };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(TestoFormato(code).toStdString(), text) << code;
    const QStringList choices = ScelteFormato();
    ASSERT_EQ(choices.size(), 13);
    EXPECT_EQ(choices[2].toStdString(), "Numerico (1 cifra decimale)");
    EXPECT_EQ(choices[7].toStdString(), "Importo");
    // Because codes share texts, only the direction from text to code and back to text can be
    // expected to be stable.
    for (const QString& t : choices)
        EXPECT_EQ(TestoFormato(CodiceFormato(t)), t) << t.toStdString();
}

TEST(NomeOrdinamento, AliasOrExpression)
{
    // The name after the expression wins, even when the expression is in braces; without one, the
    // trimmed expression itself is used.
    const std::pair<const char*, const char*> cases[] = { { "V.IMPORTO", "V.IMPORTO" }, { "V.IMPORTO IMP", "IMP" },
        { "{COALESCE(V.IMP,0)} TOTALE", "TOTALE" }, { " V.A ", "V.A" } };
    for (const auto& [expr, name] : cases)
        EXPECT_EQ(NomeOrdinamento(expr).toStdString(), name) << expr;
}

} // namespace
