#pragma once
// The identity-card reader as the log-in window uses it: three operations, each answering a text of a
// two-character code, "|" and further "|"-separated fields.
//   ReaderState()          "03|message" when the card cannot be used; any other code otherwise
//   ReadCard(pin)          "00|f1|f2|...|" when read; another code and a message otherwise
//   WorkstationIdentity()  "00|f1|DOMAIN\user|..." ; another code and a message otherwise
// A field counts only when a "|" follows it.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace corvan::smartcard {

class ICardReader {
public:
    virtual ~ICardReader() = default;
    virtual QString ReaderState() = 0;
    virtual QString ReadCard(const QString& pin) = 0;
    virtual QString WorkstationIdentity() = 0;
};

// The parts of an answer.
struct CardAnswer {
    QString code;       // the first two characters
    QString message;    // the text from the fourth character on
    QStringList fields; // the fields after the code that have a "|" after them

    bool ok() const { return code == QLatin1String("00"); }
    // Field n counted from 1 after the code; empty when missing.
    QString field(int n) const { return fields.value(n - 1); }
};
CardAnswer ParseCardAnswer(const QString& answer);

// The folder of outside libraries: "DLL Esterne" in the program's folder.
QString ExternalLibraryFolder();
// The reader library's file inside it.
inline const QString CardLibraryFileName = QStringLiteral("libcorvancard.so");

// Loads the reader library from the folder (QLibrary); nullptr when the file is missing or does not
// offer the three entry points (C functions "CardReaderState", "CardRead", "CardWorkstationIdentity",
// each writing a NUL-terminated UTF-8 answer into a buffer: int f(char* out, int size[, const char* pin])).
std::unique_ptr<ICardReader> LoadCardLibrary(const QString& folder = ExternalLibraryFolder());
// "Registering" the library before use: true when its file exists in the folder.
bool RegisterCardLibrary(const QString& folder = ExternalLibraryFolder());

// The workstation identity of this process: the operating-system account and, as its domain, this
// computer's name; "00|ID|DOMAIN\user|".
QString OsWorkstationIdentity();

// Where the log-in window takes its reader from: the library by default; tests install a double.
using CardReaderFactory = std::function<std::unique_ptr<ICardReader>()>;
void SetCardReaderFactory(CardReaderFactory factory);
std::unique_ptr<ICardReader> CreateCardReader();

// A reader for tests: fixed answers, and the PINs it was asked with.
class TestCardReader : public ICardReader {
public:
    QString state = QStringLiteral("00|Lettore pronto|");
    QString card;     // answer to ReadCard with the right PIN
    QString pin;      // the right PIN
    QString identity = QStringLiteral("00|1|UFFICIO\\mrossi|");
    QStringList pinsAsked;

    QString ReaderState() override { return state; }
    QString ReadCard(const QString& p) override;
    QString WorkstationIdentity() override { return identity; }
};

} // namespace corvan::smartcard
