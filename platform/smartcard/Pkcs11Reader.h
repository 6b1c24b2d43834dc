#pragma once
// The card reader over PKCS#11, the module loaded through p11-kit (OpenSC's for the readers on the desk).
//   ReaderState()  "00|message" with a usable card in a slot; "03|message" without a reader, without
//                  a card, with its PIN locked, or without the list of trusted authorities
//   ReadCard(pin)  logs in to the card with the PIN (C_Login), takes the authentication certificate
//                  that has its private key on the card, checks that it chains to a trusted authority
//                  and is in force, and has the card sign a random challenge that the certificate's key
//                  verifies. Then "00|" and ten fields, each followed by "|":
//                    4 the holder's birth date "dd/mm/yyyy", 5 surname, 6 given name,
//                    10 the card code: the holder's fiscal code; the others empty.
//                  Otherwise one of the codes of CardCode with its message. The PIN is neither kept
//                  nor written anywhere.

#include "platform/smartcard/SmartCard.h"

#include <QCoreApplication>
#include <optional>
#include <p11-kit/pkcs11.h>

namespace corvan::smartcard {

class Pkcs11CardReader : public ICardReader {
    Q_DECLARE_TR_FUNCTIONS(Pkcs11CardReader)
public:
    // Over a module that is initialised already; `release` runs when the reader goes.
    Pkcs11CardReader(CK_FUNCTION_LIST* module, CardSettings settings, std::function<void()> release = {});
    ~Pkcs11CardReader() override;

    QString ReaderState() override;
    QString ReadCard(const QString& pin) override;
    QString WorkstationIdentity() override;

private:
    struct Slot;
    std::optional<Slot> cardSlot(QString* problem);
    QString readLoggedIn(CK_SESSION_HANDLE session);
    QString wrongPin(CK_SLOT_ID slot);

    CK_FUNCTION_LIST* m_f;
    CardSettings m_settings;
    std::function<void()> m_release;
};

// Loads the module of the settings through p11-kit and initialises it; nullptr, and in `why` the
// reason, when it cannot.
std::unique_ptr<ICardReader> LoadPkcs11Reader(const CardSettings& settings, QString* why = nullptr);

} // namespace corvan::smartcard
