/*
 * Feeds a parser's expression and variables from data sets and an INI file, evaluates it, and
 * keeps small user-data objects in a binary stream. A change in the expression source hands new
 * text to the parser; an evaluation prepares the parser, loads the variables it refers to and then
 * computes. A change in the user-data source rebuilds the object from a blob, whose leading class
 * name picks a factory from the registry. A class must therefore be registered before a blob
 * naming it is read.
 */
#include "expressions/Exprbldr.h"
#include "expressions/IniReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <map>
#include <mutex>

namespace corvan::expr {

namespace {

// The map is built on first use, so a registration made during static initialisation elsewhere
// finds it ready. Keys are upper case, because registering and creating both convert the name.
std::map<QString, UserDataFactory>& Registry()
{
    static std::map<QString, UserDataFactory> registry = [] {
        std::map<QString, UserDataFactory> r;
        r[QStringLiteral("TUSERDATA")] = [] { return std::make_unique<TUserData>(); };
        r[QStringLiteral("TUSERDATALIST")] = [] { return std::make_unique<TUserDataList>(); };
        return r;
    }();
    return registry;
}

} // namespace

// A second registration under the same name, in whatever case, replaces the earlier factory.
void RegisterUserDataClass(const QString& name, UserDataFactory factory) { Registry()[name.toUpper()] = std::move(factory); }

std::unique_ptr<TUserDataBase> CreateUserData(const QString& className)
{
    auto it = Registry().find(className.toUpper());
    if (it == Registry().end()) throw EMathParserError(QStringLiteral("Class %1 not found").arg(className));
    return it->second();
}

void WriteShortString(QDataStream& s, const QString& text)
{
    // The length has to fit one byte, so a text of 300 characters is stored as its first 255.
    QByteArray bytes = text.toLatin1().left(255);
    s << quint8(bytes.size());
    s.writeRawData(bytes.constData(), int(bytes.size()));
}

QString ReadShortString(QDataStream& s)
{
    quint8 len = 0;
    s >> len;
    QByteArray bytes(len, '\0');
    // Length 0 gives an empty string without a read; fewer characters than announced raise the
    // error.
    if (len && s.readRawData(bytes.data(), len) != len) throw EMathParserError(QStringLiteral("Stream read error"));
    return QString::fromLatin1(bytes);
}

// ---------------------------------------------------------------------------------------------------------------
// TUserDataList

std::unique_ptr<TUserDataBase> TUserDataList::Clone() const
{
    auto r = std::make_unique<TUserDataList>();
    // Items are copied one by one, so the clone shares none of them with this list.
    for (const auto& i : m_items) r->m_items.push_back(std::make_unique<TUserData>(*i));
    r->Sorted = Sorted;
    return r;
}

// A negative index becomes a huge size_t, so at() throws std::out_of_range for it just as for one
// past the end.
QString TUserDataList::Get(int i) const { return m_items.at(std::size_t(i))->Text; }
void TUserDataList::Set(int i, const QString& text) { m_items.at(std::size_t(i))->Text = text; }

int TUserDataList::AddObject(const QString& s, const TUserData& item)
{
    // The list owns a copy, so the caller's item stays untouched and may go away afterwards.
    auto copy = std::make_unique<TUserData>(item);
    copy->Text = s;
    m_items.push_back(std::move(copy));
    return Count() - 1;
}

void TUserDataList::InsertObject(int index, const QString& s, const TUserData& item)
{
    auto copy = std::make_unique<TUserData>(item);
    copy->Text = s;
    // An index below 0 inserts at the front, one beyond the end appends.
    m_items.insert(m_items.begin() + std::clamp(index, 0, Count()), std::move(copy));
}

void TUserDataList::Delete(int i) { m_items.erase(m_items.begin() + i); }

void TUserDataList::Move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return;
    auto item = std::move(m_items[std::size_t(from)]);
    m_items.erase(m_items.begin() + from);
    // The target counts positions after the removal: moving 0 to 2 in A B C D leaves B C D, then
    // gives B C A D.
    m_items.insert(m_items.begin() + to, std::move(item));
}

// Binary search that needs the items in the order made by Sort. It goes on to the left after a
// match, so index is the first of equal items, or the insertion point when nothing matches. In a,
// b, b, c a search for b matches at 1, rejects 0 and ends with index 1.
bool TUserDataList::Find(const QString& s, int& index) const
{
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = QString::localeAwareCompare(m_items[std::size_t(mid)]->Text.toLower(), s.toLower());
        if (c < 0) lo = mid + 1;
        else { hi = mid - 1; if (c == 0) found = true; }
    }
    index = lo;
    return found;
}

void TUserDataList::Sort()
{
    if (Sorted || Count() < 2) return;
    // Uses the same case-insensitive, locale-aware comparison as Find, and the two must stay
    // alike. Items that compare equal may change places.
    std::sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->Text.toLower(), b->Text.toLower()) < 0;
    });
}

void TUserDataList::LoadFromStream(QDataStream& s)
{
    s.setByteOrder(QDataStream::LittleEndian);
    Clear();
    qint16 count = 0;
    s >> count;
    for (int i = 0; i < count; ++i) {
        QString cls = ReadShortString(s);
        // An empty class name marks an empty slot with no data after it; it is skipped, so the
        // list can end up shorter than the stored count.
        if (cls.isEmpty()) continue;
        std::unique_ptr<TUserDataBase> item = CreateUserData(cls);
        // The data is read even for an item of another class, which is then dropped, because the
        // next item starts right behind it.
        item->ReadData(s);
        if (auto* ud = dynamic_cast<TUserData*>(item.get())) AddObject(ud->Text, *ud);
    }
}

void TUserDataList::SaveToStream(QDataStream& s) const
{
    s.setByteOrder(QDataStream::LittleEndian);
    s << qint16(Count());
    for (const auto& i : m_items) {
        if (!i) { WriteShortString(s, QString()); continue; }
        WriteShortString(s, i->ClassName());
        i->WriteData(s);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// TExprSolver

TExprSolver::TExprSolver(QObject* parent) : QObject(parent) {}

TExprSolver::~TExprSolver()
{
    // Disconnecting here keeps a late dataChanged from running the handlers while the members are
    // being destroyed.
    disconnect(m_exprConn);
    disconnect(m_userConn);
}

// The QPointer turns null when the parser is destroyed, hence the null checks in the callers.
TCustomParser* TExprSolver::ExprParser() const { return static_cast<TCustomParser*>(m_parser.data()); }

void TExprSolver::SetExprParser(TCustomParser* parser)
{
    m_parser = parser;
    // A newly attached parser has not yet received the text of the expression source, so it is
    // passed on at once.
    ExprDataChanged();
}

QStringList TExprSolver::GetExpression() const
{
    return ExprParser() ? ExprParser()->Expression() : QStringList();
}

void TExprSolver::SetExpressionLines(const QStringList& lines)
{
    if (ExprParser()) ExprParser()->AssignExpressionLazy(lines);
}

void TExprSolver::LoadVariables()
{
    TCustomParser* parser = ExprParser();
    if (!parser) return;
    TVarsList* refs = parser->ReferencedVariables();
    if (!refs) return;
    IniReader ini;
    bool iniOpen = !VarsINIFile.isEmpty() && FileExistsOrInWindowsDir(VarsINIFile) && ini.load(VarsINIFile);
    ExprDataSet* ds = m_varsSource;
    for (int i = 0; i < refs->Count(); ++i) {
        TVariable* v = refs->At(i);
        const QString name = v->VarName();
        if (iniOpen && !VarsINISection.isEmpty()) {
            QString text = ini.value(VarsINISection, name, QStringLiteral("@"));
            Value value;
            // Text that TextToValue does not accept is kept as a string.
            if (!TextToValue(text, value)) value.setString(text);
            v->SetValue(value);
        }
        // Runs after the INI lookup, so the current row wins when both supply the variable.
        if (ds && ds->isActive() && ds->hasField(name)) v->SetValue(Value::fromQVariant(ds->fieldValue(name)));
    }
}

void TExprSolver::Evaluate(const std::vector<Value>& params, Value& result)
{
    TCustomParser* parser = ExprParser();
    // Without a parser the result is integer 0 and neither callback runs.
    if (!parser) { result.setInt(0); return; }
    parser->Prepare(false);
    LoadVariables();
    // Called after the variables are loaded, so values set by the handler are not overwritten
    // before the computation.
    if (OnBeforeEvaluate) OnBeforeEvaluate(this);
    parser->Evaluate(params, result);
    if (OnAfterEvaluate) OnAfterEvaluate(this);
}

void TExprSolver::SetExprSource(ExprDataSet* ds, const QString& field)
{
    // Drops the link to the previous source, whose changes would otherwise still reload the
    // expression. On the first call the connection is empty and this does nothing.
    disconnect(m_exprConn);
    m_exprSource = ds;
    m_exprField = field;
    if (ds) m_exprConn = connect(ds, &ExprDataSet::dataChanged, this, [this] { ExprDataChanged(); });
    ExprDataChanged();
}

void TExprSolver::SetUserDataSource(ExprDataSet* ds, const QString& field)
{
    disconnect(m_userConn);
    m_userDataSource = ds;
    m_userDataField = field;
    if (ds) m_userConn = connect(ds, &ExprDataSet::dataChanged, this, [this] { UserDataChanged(); });
    UserDataChanged();
}

void TExprSolver::ExprDataChanged()
{
    TCustomParser* parser = ExprParser();
    if (!parser || !m_exprSource || m_exprField.isEmpty() || !m_exprSource->hasField(m_exprField)) return;
    if (m_exprSource->isMemoField(m_exprField)) {
        QString text = m_exprSource->fieldValue(m_exprField).toString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Splitting an empty text would give one empty line, so an empty memo is passed as an
        // empty list. "a\r\nb" arrives here as "a\nb" and gives the lines a and b.
        parser->AssignExpressionLazy(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    } else {
        parser->SetExpressionText(m_exprSource->fieldDisplayText(m_exprField));
    }
}

void TExprSolver::UserDataChanged()
{
    // Cleared first, so an early return or an exception leaves no object from the previous row.
    // The new one is stored only after ReadData has finished.
    m_userData.reset();
    if (!m_userDataSource || m_userDataField.isEmpty() || !m_userDataSource->isBlobField(m_userDataField)) return;
    QVariant v = m_userDataSource->fieldValue(m_userDataField);
    if (v.isNull()) return;
    QByteArray bytes = v.toByteArray();
    if (bytes.isEmpty()) return;
    QDataStream s(bytes);
    s.setByteOrder(QDataStream::LittleEndian);
    QString cls = ReadShortString(s);
    if (cls.isEmpty()) return;
    auto data = CreateUserData(cls);
    data->ReadData(s);
    m_userData = std::move(data);
}

} // namespace corvan::expr
