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

// The codes of the answers, as the log-in window reads them.
namespace CardCode {
inline const QString Read = QStringLiteral("00");         // the card was read
inline const QString NoCard = QStringLiteral("01");       // no card in the reader (taken out)
inline const QString WrongPin = QStringLiteral("02");     // the PIN is wrong or was not typed
inline const QString Unusable = QStringLiteral("03");     // the state: the card cannot be used
inline const QString PinLocked = QStringLiteral("04");    // the PIN is locked (or expired)
inline const QString Certificate = QStringLiteral("05");  // the card's certificate cannot log in
inline const QString ReaderFault = QStringLiteral("99");  // any other failure of the reader
} // namespace CardCode

// Where the installation's reader is, from section "SmartCard" of the settings file:
//   Module     the PKCS#11 module of the reader, a path or a name in p11-kit's module folder
//   TrustedCA  a PEM file with the certificates of the authorities whose cards may log in
struct CardSettings {
    QString module = DefaultModule;
    QString trustedCA;

    static inline const QString DefaultModule = QStringLiteral("opensc-pkcs11.so");
    static CardSettings read(const QString& iniFile);
};

// The workstation identity of this process: the operating-system account and, as its domain, this
// computer's name; "00|ID|DOMAIN\user|".
QString OsWorkstationIdentity();

// Where the log-in window takes its reader from: the PKCS#11 module of the settings by default
// (nullptr, with the reason in the log, when it cannot be loaded); tests install a double.
using CardReaderFactory = std::function<std::unique_ptr<ICardReader>()>;
void SetCardReaderFactory(CardReaderFactory factory);
std::unique_ptr<ICardReader> CreateCardReader(const CardSettings& settings);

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
