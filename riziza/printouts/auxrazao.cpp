/*
 * Turns an order's items into the report's work rows and derives the order's totals and header
 * texts. GeraAuxRazao merges and prices the items, completes them with product, supplier and group
 * data, sorts them and copies them into one table. The totals are then worked out from those same
 * rows, so a change to the merging or pricing shows in both the printed lines and the totals. The
 * order and customer come from `dados`, which also receives the table and the values.
 */
#include "riziza/printouts/auxrazao.h"

#include <cmath>

#include "shared/texto.h"

namespace riziza::impressao {

namespace {

// Each table row is filled in this order, reading the work row by these names. A key set on a work
// row but absent from this list would not reach the report.
const QStringList kColunas{
    u"AUX_EMPRESA"_qs,    u"AUX_PEDIDO"_qs,      u"AUX_PRODUTO"_qs,    u"AUX_SEQ"_qs,          u"AUX_GRUPO"_qs,
    u"AUX_DESCGRUPO"_qs,  u"AUX_DESCRICAO"_qs,   u"AUX_CODFORNECE"_qs, u"AUX_MARCA"_qs,        u"AUX_QTDE"_qs,
    u"AUX_UNIDADE"_qs,    u"AUX_VLRTOTAL"_qs,    u"AUX_VLRUNIT"_qs,    u"AUX_DESCONTO"_qs,     u"AUX_VLRLIQUIDO"_qs,
    u"AUX_DEPOSITO"_qs,   u"AUX_LOCALIZACAO"_qs, u"AUX_DEVOLUCAO"_qs,  u"AUX_PROPESO"_qs,      u"AUX_CODIGOFAB"_qs,
    u"AUX_FORNECEDOR"_qs, u"AUX_DESCITEM"_qs,    u"AUX_CFOP"_qs,       u"AUX_APRESENTACAO"_qs, u"AUX_BAIXADO"_qs};

// A null or missing column reads as 0, so a caller that needs another default must test for null
// first, as the correction factor does.
double num(const Row& r, const char* c) {
  return r.value(QLatin1String(c)).toDouble();
}
QString txt(const Row& r, const char* c) {
  return asText(r.value(QLatin1String(c)));
}

// Splits ten digits as 2, 4 and 4: 0012345678 becomes (00) 1234-5678. The brackets and the dash
// appear even when the number is empty.
QString telefone(const QString& t) {
  return u'(' + t.mid(0, 2) + u") "_qs + t.mid(2, 4) + u'-' + t.mid(6, 4);
}

}  // namespace

void GeraAuxRazao(const Database& db, DadosRelatorio& dados, const OpcoesAuxRazao& op) {
  const QString C = dados.empresa(), N = dados.numero();
  std::vector<Row> linhas;  // in the items' order; the same key twice adds up
  double descontoItens = 0;
  // The ordering also decides which of two items with the same key comes first, and that one
  // supplies the prices and texts of the merged row.
  const auto itens = db.select(
      u"SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N ORDER BY PEDVI_ORDEM, PEDVI_PRODUTO, PEDVI_SEQUENCIA"_qs,
      {{u"E"_qs, C}, {u"N"_qs, N}});
  for (const Row& it : itens) {
    if (op.somenteDeposito && txt(it, "PEDVI_DEPOSITO") != u"S"_qs) continue;
    const QString produto = txt(it, "PEDVI_PRODUTO");
    const double seq = num(it, "PEDVI_SEQUENCIA");
    // Product and sequence together form the key, so the same product under another sequence stays
    // a row of its own.
    auto igual = [&](const Row& l) {
      return asText(l.value(u"AUX_PRODUTO"_qs)) == produto && l.value(u"AUX_SEQ"_qs).toDouble() == seq;
    };
    // A repeated key adds its quantity, total and PEDVI_BAIXADO to the earlier row and leaves the
    // loop there, without a second product lookup.
    if (auto l = std::find_if(linhas.begin(), linhas.end(), igual); l != linhas.end()) {
      (*l)[u"AUX_QTDE"_qs] = l->value(u"AUX_QTDE"_qs).toDouble() + num(it, "PEDVI_QTDE");
      (*l)[u"AUX_VLRTOTAL"_qs] = l->value(u"AUX_VLRTOTAL"_qs).toDouble() + num(it, "PEDVI_VALORTOTAL");
      // Tested on the summed quantity: 2 followed by -5 gives -3 and marks the row as a return.
      if (l->value(u"AUX_QTDE"_qs).toDouble() < 0) (*l)[u"AUX_DEVOLUCAO"_qs] = u"DEVOLUÇÃO"_qs;
      (*l)[u"AUX_BAIXADO"_qs] = l->value(u"AUX_BAIXADO"_qs).toDouble() + num(it, "PEDVI_BAIXADO");
      continue;
    }
    const double qtde = num(it, "PEDVI_QTDE"), unit = num(it, "PEDVI_VALORUNIT"), tabela = num(it, "PEDVI_VALORTABELA");
    Row l{{u"AUX_EMPRESA"_qs, C},
          {u"AUX_PEDIDO"_qs, txt(it, "PEDVI_NUMEROPED")},
          {u"AUX_PRODUTO"_qs, produto},
          {u"AUX_SEQ"_qs, seq},
          {u"AUX_QTDE"_qs, qtde},
          {u"AUX_VLRTOTAL"_qs, num(it, "PEDVI_VALORTOTAL")},
          {u"AUX_DEPOSITO"_qs, txt(it, "PEDVI_DEPOSITO")},
          {u"AUX_LOCALIZACAO"_qs, txt(it, "PEDVI_LOCALIZACAO")},
          {u"AUX_DEVOLUCAO"_qs, qtde < 0 ? u"DEVOLUÇÃO"_qs : QString()},
          {u"AUX_DESCITEM"_qs, txt(it, "PEDVI_OBS")},
          {u"AUX_CFOP"_qs, txt(it, "PEDVI_NATUREZAOPERACAO")},
          {u"AUX_BAIXADO"_qs, num(it, "PEDVI_BAIXADO")}};
    // This model shows the sale price as it is, with no discount column to fill; the other models
    // split it into table price and discount.
    if (op.arquivoModelo == u"PedidoA4Calvora.fr3"_qs) {
      l[u"AUX_VLRUNIT"_qs] = unit;
      l[u"AUX_DESCONTO"_qs] = 0.0;
    } else {
      l[u"AUX_VLRLIQUIDO"_qs] = unit;
      // Sold at 8 with a table price of 10 and quantity 3, the row shows unit 10, net 8 and
      // discount 6. Sold at 12, it shows unit 12 and discount 0, so a price above the table never
      // gives a negative discount on a sale.
      const bool acimaDaTabela = unit >= tabela;
      l[u"AUX_VLRUNIT"_qs] = acimaDaTabela ? unit : tabela;
      l[u"AUX_DESCONTO"_qs] = acimaDaTabela ? 0.0 : qtde * (tabela - unit);
    }
    descontoItens += l.value(u"AUX_DESCONTO"_qs).toDouble();
    const auto pro = db.select(u"SELECT * FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :P"_qs,
                               {{u"E"_qs, C}, {u"P"_qs, produto}});
    // An item whose product record is gone still prints, with its product columns left null.
    if (!pro.empty()) {
      const Row& p = pro.front();
      l[u"AUX_GRUPO"_qs] = txt(p, "PRO_GRUPO");
      l[u"AUX_DESCRICAO"_qs] = txt(p, "PRO_DESCRICAO");
      l[u"AUX_CODFORNECE"_qs] = txt(p, "PRO_FABRICANTE");
      l[u"AUX_MARCA"_qs] = txt(p, "PRO_MARCA");
      l[u"AUX_UNIDADE"_qs] = txt(p, "PRO_UNIDADE");
      // The product's weight times the quantity, so the column holds the weight of the whole line.
      l[u"AUX_PROPESO"_qs] = num(p, "PRO_PESO") * qtde;
      l[u"AUX_CODIGOFAB"_qs] = txt(p, "PRO_CODIGOFABRICA");
      l[u"AUX_APRESENTACAO"_qs] = txt(p, "PRO_APRESENTACAO");
      if (const auto f = db.select(u"SELECT FOR_RAZAO FROM FORNECE WHERE FOR_CODIGO = :F"_qs,
                                   {{u"F"_qs, txt(p, "PRO_FABRICANTE")}});
          !f.empty())
        l[u"AUX_FORNECEDOR"_qs] = txt(f.front(), "FOR_RAZAO");
      if (const auto g =
              db.select(u"SELECT GRU_DESCRICAO FROM GRUPO WHERE GRU_CODIGO = :G"_qs, {{u"G"_qs, txt(p, "PRO_GRUPO")}});
          !g.empty())
        l[u"AUX_DESCGRUPO"_qs] = txt(g.front(), "GRU_DESCRICAO");
    }
    linhas.push_back(std::move(l));
  }
  // Both sorts are stable, so rows that tie keep the order of the item query. Groups compare as
  // text, which puts "10" before "9".
  if (op.tipoPedido == u"FastReport"_qs)
    std::stable_sort(linhas.begin(), linhas.end(), [](const Row& a, const Row& b) {
      const QString ga = asText(a.value(u"AUX_GRUPO"_qs)), gb = asText(b.value(u"AUX_GRUPO"_qs));
      return ga != gb ? ga < gb : asText(a.value(u"AUX_DESCRICAO"_qs)) < asText(b.value(u"AUX_DESCRICAO"_qs));
    });
  else
    std::stable_sort(linhas.begin(), linhas.end(), [](const Row& a, const Row& b) {
      return a.value(u"AUX_SEQ"_qs).toDouble() < b.value(u"AUX_SEQ"_qs).toDouble();
    });
  // One table object is shared by both dataset names, so the templates see the same rows under
  // either.
  auto tabela = std::make_shared<vd::report::TableData>(kColunas);
  for (const Row& l : linhas) {
    QVariantList v;
    for (const QString& c : kColunas) v << l.value(c);
    tabela->addRow(v);
  }
  dados.adicionaTabela(u"FRRAZAO"_qs, tabela);
  dados.adicionaTabela(u"frxExprRazao"_qs, tabela);

  // Totals, with the order's correction factor.
  const Row& ped = dados.pedido();
  // An order without a correction uses 1; reading the null through num would give 0 and wipe out
  // the totals.
  const double F =
      ped.contains(u"PEDV_CORRECAO"_qs) && !ped.value(u"PEDV_CORRECAO"_qs).isNull() ? num(ped, "PEDV_CORRECAO") : 1.0;
  double total = 0, qtde = 0, ipi = 0, vencimentos = 0;
  // IPI is added up only when the order has PEDV_NF set and the parameter is on; otherwise VGIPI
  // stays 0.
  const bool comIpi = txt(ped, "PEDV_NF") == u"True"_qs && ParametroOuVazio(db, u"4.18.113"_qs) == u"Sim"_qs;
  for (const Row& l : linhas) {
    // Uses the unit price shown on the row, which may be the table price, so this total is before
    // the discount reported in VGDESC. Quantity 3 at 10 with a factor of 1.1 adds 33.
    total += F * l.value(u"AUX_QTDE"_qs).toDouble() * l.value(u"AUX_VLRUNIT"_qs).toDouble();
    qtde += l.value(u"AUX_QTDE"_qs).toDouble();
    if (comIpi) {
      const auto i = db.select(
          u"SELECT PEDVI_IPI FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N "
          "AND PEDVI_ORDEM = :O AND PEDVI_PRODUTO = :P"_qs,
          {{u"E"_qs, C}, {u"N"_qs, N}, {u"O"_qs, l.value(u"AUX_SEQ"_qs)}, {u"P"_qs, l.value(u"AUX_PRODUTO"_qs)}});
      // PEDVI_IPI is a percentage: 10 on a line total of 200 with factor 1 adds 20.
      if (!i.empty()) ipi += num(i.front(), "PEDVI_IPI") * F * l.value(u"AUX_VLRTOTAL"_qs).toDouble() / 100;
    }
  }
  for (const Row& v : db.select(
           u"SELECT PEDVV_VALOR, PEDVV_COBRANCA FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :N"_qs,
           {{u"E"_qs, C}, {u"N"_qs, N}})) {
    // The payment form's first row decides the correction; a payment whose form is gone counts nothing.
    const auto cob = db.selectFirst(u"COB_CORRIGE, COB_VALORCORRECAO"_qs, u"FROM COBRA WHERE COB_CODIGO = :C"_qs,
                                    {{u"C"_qs, v.value(u"PEDVV_COBRANCA"_qs)}});
    if (!cob) continue;
    vencimentos +=
        F * num(v, "PEDVV_VALOR") * (txt(*cob, "COB_CORRIGE") == u"True"_qs ? num(*cob, "COB_VALORCORRECAO") : 1.0);
  }
  auto& val = dados.valores;
  val.define(u"VGTOTAL"_qs, total);
  val.define(u"VGQTDE"_qs, qtde);
  val.define(u"VGIPI"_qs, ipi);
  val.define(u"VGVENCIMENTOS"_qs, vencimentos);
  // A surcharge stored as a negative discount shows by its size.
  val.define(u"VGDESC"_qs, std::fabs(F * num(ped, "PEDV_VLRDESCONTO") + descontoItens));

  // The user's company replaces the order's only for the telephone line below; without a
  // USUARIOEMPRESA row the order's company stays.
  QString empresaRelatorio = C;
  if (const auto u =
          db.select(u"SELECT USE_EMPRESA FROM USUARIOEMPRESA WHERE USE_USUARIO = :U"_qs, {{u"U"_qs, op.usuario}});
      !u.empty())
    empresaRelatorio = txt(u.front(), "USE_EMPRESA");
  if (const auto e = db.select(u"SELECT EMP_TELEFONE, EMP_FAX FROM EMPRESA WHERE EMP_CODIGO = :E"_qs,
                               {{u"E"_qs, empresaRelatorio}});
      !e.empty())
    val.define(u"EMPFONE"_qs,
               telefone(txt(e.front(), "EMP_TELEFONE")) + u"     Fax.: "_qs + telefone(txt(e.front(), "EMP_FAX")));
  val.define(u"RESPONSAVELLIBERACAO"_qs, op.liberacoes);

  const Row& cli = dados.cliente();
  val.define(u"CLIFONE"_qs, ::funcoes::MascaraTelefone(txt(cli, "CLI_TELEFONE")) + u"  Cel.: "_qs +
                                ::funcoes::MascaraTelefone(txt(cli, "CLI_CELULAR")));
  val.define(u"End_Num_Bairro"_qs,
             txt(cli, "CLI_ENDERECO") + u", "_qs + txt(cli, "CLI_NUMERO") + u" - "_qs + txt(cli, "CLI_BAIRRO"));
  // Eight digits are cut as 2, 3 and 3: 12345678 prints as 12.345-678.
  const QString cep = txt(cli, "CLI_CEP");
  val.define(u"Cid_UF_CEP"_qs, txt(cli, "CLI_CIDADE") + u'/' + txt(cli, "CLI_ESTADO") + u" - "_qs + cep.mid(0, 2) +
                                   u'.' + cep.mid(2, 3) + u'-' + cep.mid(5, 3));
  QString vista;
  if (const auto i = db.select(u"SELECT CLIENTEVISTA FROM INF_CLIENTE"_qs); !i.empty())
    vista = txt(i.front(), "CLIENTEVISTA");
  // The document number is hidden for the customer set as CLIENTEVISTA. The empty test keeps an
  // order without a customer from matching a setting that was never filled in.
  const bool clienteVista = !vista.isEmpty() && vista == txt(ped, "PEDV_CLIENTE");
  val.define(u"CLICPFCNPJ"_qs, clienteVista ? QString() : MascaraCpfCnpj(txt(cli, "CLI_CGCCPF")));
}

}  // namespace riziza::impressao
