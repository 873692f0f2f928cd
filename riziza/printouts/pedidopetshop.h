#pragma once
// The pet-shop order statement on the local engine: the note appended to the order, the work table
// "Exp_PetShop" of the program folder rebuilt from the order (products, services, then instalments), and the
// statement "[1027] VENDRINO - Impressão do Pedidos" over it.
#include <QString>

#include "riziza/printouts/impressaomodelo.h"

namespace riziza::impressao {

// Rebuilds the work table in the folder from the order: an item whose bar code names no product of the
// company is left out; an instalment row per payment document, numbered from 1.
void GeraExpPetShop(const Database& db, const QString& pasta, const QString& empresa, const QString& pedido);

// The whole local print: `observacao` is the note the operator chose (appended to the order's note), and
// `clienteVenda` the customer in the sale's customer field, whose telephone heads the page. One preview,
// whatever the number of copies.
void ImprimePedidoPetShopLocal(const ContextoImpressao& ctx, const QString& pedido, const QString& observacao,
                               const QString& clienteVenda);

// "(dd)nnnn-nnnn" for 10 characters, "(dd)nnnnn-nnnn" or "(0dd)nnnn-nnnn" for 11; empty for any other length.
QString TelefonePetShop(const QString& telefone);

}  // namespace riziza::impressao
