#pragma once
// Banks and branches as the banks form sends them.

#include "database/creditors/CreditorsCalls.h"

namespace corvan::db::creditors::testing
{

// A bank: ABI, name, nation.
inline sf::fnBancAgenzIns::In newBank(const QString& abi, const QString& name, const QString& nation)
{
    return { .TIPO = QStringLiteral("0"),
        .CODABI = abi,
        .DESBANCA = name,
        .IDRNAZIONE = sf::Integer::entered(nation),
        .IDRBANCA = sf::Integer::entered(QString()),
        .CODCAB = QString(),
        .DESAGENZIA = QString(),
        .DESINDIRIZZO = QString(),
        .CODCAP = QString(),
        .DESCOMUNE = QString(),
        .CODPROVINCIA = QString(),
        .CODBIC = QString(),
        .IDRCITTA = sf::Integer::entered(QString()) };
}

// A branch of a bank: CAB, name, address, postal code, town, province, BIC, city.
inline sf::fnBancAgenzIns::In newBranch(const QString& bank, const QString& cab, const QString& name,
    const QString& address, const QString& cap, const QString& town, const QString& province,
    const QString& bic, const QString& city)
{
    return { .TIPO = QStringLiteral("1"),
        .CODABI = QString(),
        .DESBANCA = QString(),
        .IDRNAZIONE = sf::Integer::entered(QString()),
        .IDRBANCA = sf::Integer::entered(bank),
        .CODCAB = cab,
        .DESAGENZIA = name,
        .DESINDIRIZZO = address,
        .CODCAP = cap,
        .DESCOMUNE = town,
        .CODPROVINCIA = province,
        .CODBIC = bic,
        .IDRCITTA = sf::Integer::entered(city) };
}

// A bank ("0") or a branch ("1") by its key.
inline sf::BankKey bankKey(const QString& kind, const QString& bank, const QString& branch)
{
    return {
        .TIPO = kind, .IDRBANCA = sf::Integer::entered(bank), .IDRAGENZIA = sf::Integer::entered(branch)
    };
}

} // namespace corvan::db::creditors::testing
