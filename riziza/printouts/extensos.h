#pragma once
// Amounts of money in Portuguese capital letters laid out over fixed lines, the space left filled with
// a pattern so that nothing can be added by hand (the bank duplicate). Not the lower-case
// funcoes::ValorPorExtenso of the receipts: the two give different texts.
#include <QString>
#include <QStringList>

namespace riziza::extensos {

enum class Moeda { Cruzeiro = 1, Dolar = 2, Real = 3 };

// The words of the amount before layout: prefix, " ", the words, " ", suffix. Spells amounts up to
// 999 999 999 999 999,99 (trillions); throws std::out_of_range for a negative amount or a larger one.
QString Extenso(const QString& prefixo, double valor, const QString& sufixo, Moeda moeda = Moeda::Real);
// The text over `linhas` lines of `largura` characters: each slice widened to the full width at its
// spaces (from the right) when at most 20 characters short and not ending with ".", then the fill.
QStringList JustificaLinhas(const QString& texto, int linhas, int largura, const QString& preenchimento);
// Extenso laid out by JustificaLinhas; moeda 0 means real.
QStringList ExtensoEmLinhas(const QString& prefixo, double valor, const QString& sufixo, int linhas, int largura,
                            const QString& preenchimento, int moeda = 3);

}  // namespace riziza::extensos
