/*
 * Finds a card through a PKCS#11 module, logs in with the PIN and returns the holder's data as one
 * line of text, a code and then parts divided by '|'. LoadPkcs11Reader starts the module and hands
 * its shutdown to the reader's destructor. ReaderState looks without a PIN; ReadCard picks the
 * slot with cardSlot, logs in and leaves the rest to readLoggedIn, which matches a certificate
 * with its private key, has CardCertificate check it against the listed authorities and then makes
 * the card sign random bytes. No session outlives the method that opened it.
 */
#include "platform/smartcard/Pkcs11Reader.h"

#include "values/Formats.h"
#include "platform/smartcard/CardCertificate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <p11-kit/p11-kit.h>
#include <vector>

namespace corvan::smartcard {

// The flags are a snapshot taken when the slot was chosen; after a PIN try they may be out of
// date.
struct Pkcs11CardReader::Slot {
    CK_SLOT_ID id = 0;
    CK_FLAGS flags = 0; // of the token
};

namespace {

// What a module answers when the card went while it was being read.
bool cardGone(CK_RV rv)
{
    return rv == CKR_DEVICE_REMOVED || rv == CKR_TOKEN_NOT_PRESENT || rv == CKR_SESSION_HANDLE_INVALID || rv == CKR_SESSION_CLOSED
        || rv == CKR_SLOT_ID_INVALID;
}

// '|' divides the parts of an answer, so one inside the message becomes a space: "a|b" is sent as
// "a b".
QString answer(const QString& code, QString message) { return code + QLatin1Char('|') + message.replace(QLatin1Char('|'), QLatin1Char(' ')); }

// An empty list with rv at CKR_OK means no slots; with another rv it means a failure, also when
// the list outgrew the buffer three times running.
std::vector<CK_SLOT_ID> slotList(CK_FUNCTION_LIST* f, bool withToken, CK_RV& rv)
{
    // the number of slots may change between the two calls (a reader plugged in)
    for (int attempt = 0; attempt < 3; ++attempt) {
        CK_ULONG n = 0;
        rv = f->C_GetSlotList(withToken ? CK_TRUE : CK_FALSE, nullptr, &n);
        if (rv != CKR_OK || n == 0)
            return {};
        std::vector<CK_SLOT_ID> ids(n);
        rv = f->C_GetSlotList(withToken ? CK_TRUE : CK_FALSE, ids.data(), &n);
        if (rv == CKR_BUFFER_TOO_SMALL)
            continue;
        if (rv != CKR_OK)
            return {};
        ids.resize(n);
        return ids;
    }
    return {};
}

std::vector<CK_OBJECT_HANDLE> findObjects(CK_FUNCTION_LIST* f, CK_SESSION_HANDLE s, std::vector<CK_ATTRIBUTE> what)
{
    // All handles are gathered and the search is closed before returning, since a session allows
    // one search at a time and authenticationKey starts another. Forty objects can come as 32,
    // then 8, then 0, which ends the loop.
    std::vector<CK_OBJECT_HANDLE> found;
    if (f->C_FindObjectsInit(s, what.data(), CK_ULONG(what.size())) != CKR_OK)
        return found;
    CK_OBJECT_HANDLE block[32];
    CK_ULONG got = 0;
    while (f->C_FindObjects(s, block, 32, &got) == CKR_OK && got > 0)
        found.insert(found.end(), block, block + got);
    f->C_FindObjectsFinal(s);
    return found;
}

QByteArray attribute(CK_FUNCTION_LIST* f, CK_SESSION_HANDLE s, CK_OBJECT_HANDLE object, CK_ATTRIBUTE_TYPE type)
{
    // A null buffer asks for the length alone; the second call fills a buffer of that size. An
    // attribute that is missing or withheld gives an empty array, just as an empty one does.
    CK_ATTRIBUTE a { type, nullptr, 0 };
    if (f->C_GetAttributeValue(s, object, &a, 1) != CKR_OK || a.ulValueLen == CK_UNAVAILABLE_INFORMATION)
        return {};
    QByteArray value(qsizetype(a.ulValueLen), '\0');
    a.pValue = value.data();
    if (f->C_GetAttributeValue(s, object, &a, 1) != CKR_OK)
        return {};
    value.resize(qsizetype(a.ulValueLen));
    return value;
}

bool flag(CK_FUNCTION_LIST* f, CK_SESSION_HANDLE s, CK_OBJECT_HANDLE object, CK_ATTRIBUTE_TYPE type, bool otherwise)
{
    const QByteArray v = attribute(f, s, object, type);
    // A value that is not exactly one CK_BBOOL long counts as not given, so the caller's default
    // applies.
    return v.size() == qsizetype(sizeof(CK_BBOOL)) ? v[0] != 0 : otherwise;
}

struct CardObject {
    CK_OBJECT_HANDLE handle;
    QByteArray id;
    QByteArray value;
};

// The X.509 certificates that the session sees.
std::vector<CardObject> certificates(CK_FUNCTION_LIST* f, CK_SESSION_HANDLE s)
{
    // The search template points at these locals, so they have to live until findObjects returns.
    CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
    CK_CERTIFICATE_TYPE type = CKC_X_509;
    std::vector<CardObject> out;
    for (CK_OBJECT_HANDLE h : findObjects(f, s, { { CKA_CLASS, &cls, sizeof cls }, { CKA_CERTIFICATE_TYPE, &type, sizeof type } }))
        out.push_back({ h, attribute(f, s, h, CKA_ID), attribute(f, s, h, CKA_VALUE) });
    return out;
}

// A private key that signs for authentication: it may sign and asks no PIN of its own for each
// signature (a key that does is the qualified-signature key).
std::optional<CK_OBJECT_HANDLE> authenticationKey(CK_FUNCTION_LIST* f, CK_SESSION_HANDLE s, const QByteArray& id)
{
    // Without an ID nothing ties a key to the certificate, and the search could return an
    // unrelated one.
    if (id.isEmpty())
        return std::nullopt;
    CK_OBJECT_CLASS cls = CKO_PRIVATE_KEY;
    QByteArray wanted = id;
    // A module that leaves out CKA_SIGN is taken to allow signing, and one that leaves out
    // CKA_ALWAYS_AUTHENTICATE to need no extra PIN, so a key is dropped only for a value the
    // module states.
    for (CK_OBJECT_HANDLE h : findObjects(f, s, { { CKA_CLASS, &cls, sizeof cls }, { CKA_ID, wanted.data(), CK_ULONG(wanted.size()) } }))
        if (flag(f, s, h, CKA_SIGN, true) && !flag(f, s, h, CKA_ALWAYS_AUTHENTICATE, false))
            return h;
    return std::nullopt;
}

QString faultText(CK_RV rv)
{
    return Pkcs11CardReader::tr("Errore del lettore di smart card (codice PKCS#11 0x%1)").arg(qulonglong(rv), 0, 16);
}
QString goneText() { return Pkcs11CardReader::tr("La carta non è nel lettore: inserirla e riprovare"); }
QString lockedText() { return Pkcs11CardReader::tr("Il PIN della carta è bloccato: va sbloccato con il PUK"); }

// The DER prefix of a SHA-256 DigestInfo, for a PKCS#1 v1.5 signature made by the card.
const QByteArray& sha256DigestInfo()
{
    static const QByteArray prefix = QByteArray::fromHex("3031300d060960864801650304020105000420");
    return prefix;
}

} // namespace

Pkcs11CardReader::Pkcs11CardReader(CK_FUNCTION_LIST* module, CardSettings settings, std::function<void()> release)
    : m_f(module), m_settings(std::move(settings)), m_release(std::move(release))
{
}

Pkcs11CardReader::~Pkcs11CardReader()
{
    if (m_release)
        m_release();
}

QString Pkcs11CardReader::WorkstationIdentity() { return OsWorkstationIdentity(); }

// The slot of the card: of the present and initialised tokens, the first whose public objects show an
// authentication certificate with a fiscal code, else the first. Logging in to one slot only keeps a
// second PIN of the same card (the signature PIN) from counting a wrong try.
std::optional<Pkcs11CardReader::Slot> Pkcs11CardReader::cardSlot(QString* problem)
{
    CK_RV rv = CKR_OK;
    // Slots are listed with or without a token first, to tell a missing reader from a missing
    // card.
    const std::vector<CK_SLOT_ID> all = slotList(m_f, false, rv);
    if (rv != CKR_OK) {
        *problem = answer(CardCode::ReaderFault, faultText(rv));
        return std::nullopt;
    }
    if (all.empty()) {
        *problem = answer(CardCode::Unusable, tr("Nessun lettore di smart card collegato"));
        return std::nullopt;
    }
    std::vector<Slot> usable;
    for (CK_SLOT_ID id : slotList(m_f, true, rv)) {
        CK_TOKEN_INFO info {};
        if (m_f->C_GetTokenInfo(id, &info) == CKR_OK && (info.flags & CKF_TOKEN_INITIALIZED))
            usable.push_back({ id, info.flags });
    }
    if (usable.empty()) {
        *problem = answer(CardCode::NoCard,
            tr("Nessuna carta utilizzabile nel lettore: inserire la carta d'identità elettronica o la carta nazionale dei servizi"));
        return std::nullopt;
    }
    for (const Slot& slot : usable) {
        // No log-in here: the session shows public objects only, and no PIN try is spent.
        CK_SESSION_HANDLE s = 0;
        if (m_f->C_OpenSession(slot.id, CKF_SERIAL_SESSION, nullptr, nullptr, &s) != CKR_OK)
            continue;
        bool shows = false;
        for (const CardObject& c : certificates(m_f, s)) {
            const auto cert = CardCertificate::fromDer(c.value);
            shows = shows || (cert && cert->isAuthentication() && cert->holder());
        }
        m_f->C_CloseSession(s);
        if (shows)
            return slot;
    }
    // The certificate may be visible only after the log-in, so a token that shows none is still
    // worth a try.
    return usable.front();
}

QString Pkcs11CardReader::ReaderState()
{
    if (const QString p = CardCertificate::trustListProblem(m_settings.trustedCA); !p.isEmpty())
        return answer(CardCode::Unusable, p);
    QString problem;
    const auto slot = cardSlot(&problem);
    // Whatever stopped cardSlot, the state is Unusable with the same message. mid(2) counts on
    // codes of two characters: what it keeps starts at the '|'.
    if (!slot)
        return CardCode::Unusable + problem.mid(2);
    if (slot->flags & CKF_USER_PIN_LOCKED)
        return answer(CardCode::Unusable, lockedText());
    return answer(CardCode::Read, tr("Carta pronta"));
}

QString Pkcs11CardReader::ReadCard(const QString& pin)
{
    QByteArray secret = pin.toUtf8();
    // Clears this copy of the PIN on every way out; the fill after the log-in only does it sooner,
    // before the card is read.
    const auto wipe = qScopeGuard([&secret] { secret.fill('\0'); });
    if (const QString p = CardCertificate::trustListProblem(m_settings.trustedCA); !p.isEmpty())
        return answer(CardCode::Unusable, p);
    // An empty PIN stops here, before the card could count it as a wrong try.
    if (secret.isEmpty())
        return answer(CardCode::WrongPin, tr("Inserire il PIN della carta"));
    QString problem;
    const auto slot = cardSlot(&problem);
    if (!slot) {
        if (problem.startsWith(CardCode::ReaderFault))
            return problem;
        // no reader at all says so; a reader without the card says it went
        return problem.startsWith(CardCode::Unusable) ? CardCode::NoCard + problem.mid(2) : answer(CardCode::NoCard, goneText());
    }
    if (slot->flags & CKF_USER_PIN_LOCKED)
        return answer(CardCode::PinLocked, lockedText());
    CK_SESSION_HANDLE session = 0;
    const CK_RV rv = m_f->C_OpenSession(slot->id, CKF_SERIAL_SESSION, nullptr, nullptr, &session);
    if (rv != CKR_OK)
        return cardGone(rv) ? answer(CardCode::NoCard, goneText()) : answer(CardCode::ReaderFault, faultText(rv));
    const auto close = qScopeGuard([&] { m_f->C_CloseSession(session); });
    CK_RV login = m_f->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(secret.data()), CK_ULONG(secret.size()));
    // PKCS#11 keeps the log-in per application and token, not per session, so one can already be
    // there although this session is new.
    if (login == CKR_USER_ALREADY_LOGGED_IN) {
        // a log-in left by someone else proves nothing: the PIN is asked again
        m_f->C_Logout(session);
        login = m_f->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(secret.data()), CK_ULONG(secret.size()));
    }
    secret.fill('\0');
    switch (login) {
    case CKR_OK:
        break;
    case CKR_PIN_INCORRECT:
    case CKR_PIN_INVALID:
    case CKR_PIN_LEN_RANGE:
        return wrongPin(slot->id);
    case CKR_PIN_LOCKED:
        return answer(CardCode::PinLocked, lockedText());
    case CKR_PIN_EXPIRED:
        return answer(CardCode::PinLocked, tr("Il PIN della carta è scaduto: va cambiato prima di usare la carta"));
    default:
        return cardGone(login) ? answer(CardCode::NoCard, goneText()) : answer(CardCode::ReaderFault, faultText(login));
    }
    // Guards run in reverse order, log-out before close, so the log-out still has its session.
    const auto logout = qScopeGuard([&] { m_f->C_Logout(session); });
    return readLoggedIn(session);
}

QString Pkcs11CardReader::wrongPin(CK_SLOT_ID slot)
{
    // Read anew because the failed try may just have changed the flags. If that does not work,
    // flags is 0 and the plain message is given. Locked is tested before the final-try warning,
    // which would otherwise promise a try that is gone.
    CK_TOKEN_INFO info {};
    const CK_FLAGS flags = m_f->C_GetTokenInfo(slot, &info) == CKR_OK ? info.flags : 0;
    if (flags & CKF_USER_PIN_LOCKED)
        return answer(CardCode::PinLocked, lockedText());
    if (flags & CKF_USER_PIN_FINAL_TRY)
        return answer(CardCode::WrongPin, tr("PIN errato: resta un solo tentativo prima che il PIN si blocchi"));
    return answer(CardCode::WrongPin, tr("PIN errato"));
}

QString Pkcs11CardReader::readLoggedIn(CK_SESSION_HANDLE session)
{
    const std::vector<CardObject> certs = certificates(m_f, session);
    std::optional<CardCertificate> chosen;
    std::optional<CardHolder> holder;
    CK_OBJECT_HANDLE key = 0;
    CK_OBJECT_HANDLE chosenHandle = 0;
    bool keyed = false;
    // Takes the first certificate that passes three tests in turn: it is meant for authentication,
    // a suitable private key has the same CKA_ID, and its subject carries a fiscal code. keyed
    // records that the second test was passed, so that the error can tell a card without a usable
    // certificate and key from one whose certificate lacks the code.
    for (const CardObject& c : certs) {
        auto cert = CardCertificate::fromDer(c.value);
        if (!cert || !cert->isAuthentication())
            continue;
        const auto k = authenticationKey(m_f, session, c.id);
        if (!k)
            continue;
        keyed = true;
        if (auto h = cert->holder()) {
            chosen = std::move(cert);
            holder = std::move(h);
            key = *k;
            chosenHandle = c.handle;
            break;
        }
    }
    if (!chosen)
        return answer(CardCode::Certificate, keyed ? tr("Il certificato della carta non riporta il codice fiscale del titolare")
                                                   : tr("Sulla carta non c'è un certificato di autenticazione"));
    QList<QByteArray> others;
    for (const CardObject& c : certs)
        if (c.handle != chosenHandle)
            others << c.value;
    if (const QString p = chosen->trustProblem(others, m_settings.trustedCA); !p.isEmpty())
        return answer(CardCode::Certificate, p);

    // the card proves that it holds the certificate's key: a certificate is public and could be copied
    QByteArray challenge(32, '\0');
    // fillRange counts 32-bit words: 32 bytes are 8 of them. Fresh random bytes for every reading
    // keep an earlier signature from being accepted again.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(challenge.data()), challenge.size() / 4);
    const QByteArray digest = QCryptographicHash::hash(challenge, QCryptographicHash::Sha256);
    CK_MECHANISM mechanism { CKM_RSA_PKCS, nullptr, 0 };
    QByteArray toSign;
    // Neither mechanism hashes, so the digest is made beforehand. CKM_RSA_PKCS only pads, so the
    // DigestInfo prefix goes in front, 19 + 32 = 51 bytes; CKM_ECDSA takes the bare 32.
    // signatureMatches expects these same forms.
    switch (chosen->keyKind()) {
    case CardCertificate::KeyKind::Rsa:
        toSign = sha256DigestInfo() + digest;
        break;
    case CardCertificate::KeyKind::Ec:
        mechanism.mechanism = CKM_ECDSA;
        toSign = digest;
        break;
    case CardCertificate::KeyKind::Other:
        return answer(CardCode::Certificate, tr("La chiave del certificato della carta è di un tipo non trattato"));
    }
    auto* data = reinterpret_cast<CK_BYTE_PTR>(toSign.data());
    CK_RV rv = m_f->C_SignInit(session, &mechanism, key);
    CK_ULONG size = 0;
    // A null buffer asks for the signature's length and leaves the signing begun by C_SignInit
    // open; the second C_Sign completes it. The signature may turn out shorter than first
    // announced, hence the resize further down.
    if (rv == CKR_OK)
        rv = m_f->C_Sign(session, data, CK_ULONG(toSign.size()), nullptr, &size);
    QByteArray signature(qsizetype(size), '\0');
    if (rv == CKR_OK)
        rv = m_f->C_Sign(session, data, CK_ULONG(toSign.size()), reinterpret_cast<CK_BYTE_PTR>(signature.data()), &size);
    if (rv != CKR_OK)
        return cardGone(rv) ? answer(CardCode::NoCard, goneText())
                            : answer(CardCode::Certificate, tr("La carta non ha firmato la prova di possesso della chiave (codice PKCS#11 0x%1)")
                                                                 .arg(qulonglong(rv), 0, 16));
    signature.resize(qsizetype(size));
    if (!chosen->signatureMatches(challenge, signature))
        return answer(CardCode::Certificate, tr("Il certificato della carta non corrisponde alla chiave che la carta custodisce"));

    // Values go by position, so unused places stay empty, and a '|' inside a value becomes a space
    // lest it shift the rest. After the code comes "||||date|surname|given name||||fiscal code|".
    QStringList fields(10);
    fields[3] = holder->birthDate.isValid() ? FormatDate(holder->birthDate) : QString();
    fields[4] = holder->surname;
    fields[5] = holder->givenName;
    fields[9] = holder->fiscalCode;
    for (QString& f : fields)
        f.replace(QLatin1Char('|'), QLatin1Char(' '));
    return CardCode::Read + QLatin1Char('|') + fields.join(QLatin1Char('|')) + QLatin1Char('|');
}

std::unique_ptr<ICardReader> LoadPkcs11Reader(const CardSettings& settings, QString* why)
{
    CK_FUNCTION_LIST* module = p11_kit_module_load(QFile::encodeName(settings.module).constData(), 0);
    if (!module) {
        if (why) {
            // Fetched right after the failure, before another p11-kit call can replace it; it may
            // be null.
            const char* message = p11_kit_message();
            *why = Pkcs11CardReader::tr("Il modulo PKCS#11 del lettore %1 non si carica: %2")
                       .arg(settings.module, message ? QString::fromUtf8(message) : QString());
        }
        return nullptr;
    }
    const CK_RV rv = p11_kit_module_initialize(module);
    if (rv != CKR_OK) {
        // Initialisation failed, so there is nothing to finalise: the release alone undoes the
        // load.
        p11_kit_module_release(module);
        if (why)
            *why = Pkcs11CardReader::tr("Il modulo PKCS#11 del lettore %1 non parte (codice PKCS#11 0x%2)").arg(settings.module).arg(qulonglong(rv), 0, 16);
        return nullptr;
    }
    // From here the reader owns the module. Finalising has to come before the release, which may
    // unload it, and both wait for the reader's destructor.
    return std::make_unique<Pkcs11CardReader>(module, settings, [module] {
        p11_kit_module_finalize(module);
        p11_kit_module_release(module);
    });
}

} // namespace corvan::smartcard
