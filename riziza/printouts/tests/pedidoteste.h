#pragma once
// A closed order of the template database, written by the test with every field the printouts read,
// and the sale screen's values at its close; golden files of printer bytes shown readably.
#include <QByteArray>
#include <QString>

#include "riziza/printouts/dadospedido.h"
#include "riziza/tests/fixture.h"

namespace riziza::impressao::teste {

// Writes order 000042 of company 01 (customer 000123, three items, two payment rows, a voucher form, a
// covenant, points) into the installation.
void EscrevePedido(riziza::teste::Instalacao& inst);
TelaVenda TelaDoPedido();

// The bytes as text: CR LF as a line end, every other control or non-ASCII byte and '<' as <XX>.
QString Legivel(const QByteArray& bytes);
// Compares with the golden file of that name (VD_GOLDEN_ATUALIZA=1 writes it instead).
void ConfereGolden(const QString& nome, const QByteArray& bytes);

}  // namespace riziza::impressao::teste
