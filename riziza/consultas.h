#pragma once
// riziza's lookups as descriptions of the suite's one lookup dialog: the thirteen small code-table lookups,
// the product lookup and the customer lookups, and how each is run and hands its row back.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "platform/ui/lookupdialog.h"

class QWidget;

namespace riziza {

class TFVendaRiziza;

namespace consultas {

// The small lookups. Each holds its table's order and search; the ones limited to a range take it here.
vd::LookupDescription TipoCompra();
vd::LookupDescription TipoCliente();
vd::LookupDescription FornecedorB();
vd::LookupDescription DeptoFis();
vd::LookupDescription GrupoB();
vd::LookupDescription SubGrupoB(const QString& grupo);
vd::LookupDescription ClasseB(const QString& grupo, const QString& subGrupo);
vd::LookupDescription PatologiaB();
vd::LookupDescription PrincipioAtivoB();
vd::LookupDescription FamiliaProduto(const QString& empresa);
vd::LookupDescription Loc();
vd::LookupDescription ClasFiscal();
// The tax situations of the company's regime: CSOSN codes (four characters) when its CRT is "1", CST
// codes (three characters) otherwise.
vd::LookupDescription SitTrib(const QString& crtEmpresa);
// The customer's additional addresses, for the delivery address of an order's print.
vd::LookupDescription EnderecosCliente(const QString& cliente);

// The product lookup of the company; inactive products only for the quick product registration, and only
// the user's own products when the user has a list of them.
struct ContextoProduto {
  QString empresa;
  QString usuario;
  bool incluiInativos = false;
  bool listaRestrita = false;
  bool codigoComZeros = true;  // a code typed as a number is searched with seven digits
};
vd::LookupDescription ProdutoB(const ContextoProduto& contexto);

// The customer lookups: the counter one (searches as queries, the grid empty until something is typed)
// and the full one (search modes over one edit).
struct ContextoCliente {
  QString empresa;
  bool ocultaIndisponiveis = false;  // 4.18.168
  bool restringeEmpresa = false;     // 4.18.379
  // The full lookup: the mode it opens in (4.18.024) and whether the dependant and student-registration
  // modes are open (Firebird only).
  QString modoPadrao;
  bool dependentes = false;
  QString cidade;  // the city the city mode starts with
};
vd::LookupDescription ClientesB(const ContextoCliente& contexto);
vd::LookupDescription Clientes(const ContextoCliente& contexto);

}  // namespace consultas

// Shows the lookup modally over the parent; `prepara` adds the program's panels before it shows. The
// dialog is returned so the caller reads the row it was left on; `answer()` is empty when it was left
// without one.
std::unique_ptr<vd::LookupDialog> ExecutaConsulta(vd::Connection& conexao, vd::LookupDescription descricao,
                                                  QWidget* parent,
                                                  const std::function<void(vd::LookupDialog&)>& prepara = {});

// The product lookup "[0965] VENDRINO - Consulta de Produtos" of the sale's company and user over `parent`: the
// field `campo` of the product it was left on, nothing when left without one (or, with `soDuploClique`, without a
// double click on a product).
std::optional<QString> ConsultaProdutoB(TFVendaRiziza& v, const QString& campo, QWidget* parent,
                                        bool soDuploClique = false);

// The sale screen's lookups under their form names (telasvenda.h).
void RegistraConsultas(TFVendaRiziza& venda);

}  // namespace riziza
