// Recording one item of a fiscal sale: the recording step the Enter on the quantity starts (the hidden field's
// handler: the item's rows committed on embedded Firebird and the item printed on the emulated Bematech printer),
// against the bare INSERTs of the same rows (item line, attendance, audit row) and the header's update, in one
// transaction per item (the recording commits the audit row apart). The items are typed at the sale form as the
// demo sells them (a bar code and Enter, the quantity not asked); the whole item, from that Enter to the item
// shown in the list, is printed beside the recording for information. The sides run in turns, several rounds;
// minimum and median of each are printed with their ratio; the goal is at most 2x.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

#include "bench/comandos.h"
#include "bench/medida.h"
#include "bench/produtos.h"
#include "platform/devices/bematech.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"

using namespace riziza::teste;

namespace {

constexpr int kProdutos = 5000;

const bench::Produtos kCatalogo{QStringLiteral("789666"), 2000000, QStringLiteral("FF")};

QString barra(int i) {
  return kCatalogo.barra(i);
}

void semeia(riziza::Database& db) {
  kCatalogo.semeia(db, kProdutos);
  // The negotiation takes the goods out of stock at the sale: each item posts its attendance row.
  db.exec("UPDATE INF_CLIENTE SET NEGOCIACAO = 'A VISTA'");
  db.exec("INSERT INTO NEGOCIA (NEG_DESCRICAO, NEG_BAIXA) VALUES ('A VISTA', 'V')");
  db.exec(
      "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_STATUS, PEDV_VLRDESCONTO, PEDV_CAIXA) VALUES "
      "('01', '900000', '000001', 'V', 0, '001')");
}

// The recording the form calls, timed where the Enter on the quantity hands it the item.
class GravacaoCronometrada final : public riziza::GravacaoVenda {
 public:
  riziza::GravacaoRiziza real;
  qint64 ns = 0;
  void GravarPedido(riziza::TFVendaRiziza& v) override { real.GravarPedido(v); }
  riziza::ItemGravado Edit1Enter(riziza::TFVendaRiziza& v, const riziza::ItemEntregue& item) override {
    QElapsedTimer t;
    t.start();
    riziza::ItemGravado g = real.Edit1Enter(v, item);
    ns += t.nsecsElapsed();
    return g;
  }
  void GravaPagamento(riziza::TFVendaRiziza& v) override { real.GravaPagamento(v); }
  void FechaPedido(riziza::TFVendaRiziza& v) override { real.FechaPedido(v); }
  void RetomaVendaInterrompida(riziza::TFVendaRiziza& v) override { real.RetomaVendaInterrompida(v); }
  void LogOperacao(riziza::TFVendaRiziza& v, const QString& pedido, const QString& cliente, const QString& texto,
                   const QString& modulo) override {
    real.LogOperacao(v, pedido, cliente, texto, modulo);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int itens = argc > 1 ? std::max(1, atoi(argv[1])) : 40;
  const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  Venda v;
  riziza::Database& db = v.inst.db();
  semeia(db);
  v.inst.escreve("IMPFIS.TXT",
                 "Nome=BEMATECH\r\nConectada=1\r\nNumero de Fabricação=EMU000000000001\r\nImpressora MFD=1\r\n"
                 "Empresa=01\r\nVendedor Padrão=0001\r\n");
  auto bema = std::make_shared<vd::devices::EmulatedBematech>();
  riziza::DeviceSet d;
  d.bematech = bema;
  v.abre(d);
  auto cronometrada = std::make_shared<GravacaoCronometrada>();
  v.venda->gravacao = cronometrada;
  std::printf(
      "gravação de um item (linhas gravadas e item impresso na impressora emulada), %d itens por rodada, "
      "%d rodadas\n",
      itens, rodadas);

  int proximo = 0, sequenciaBase = 0;
  bool falhou = false;
  bench::Comandos comandos(v);
  std::vector<double> itemInteiro;  // ms an item from the Enter on its bar code to its line in the list
  auto gravacao = [&] {
    const size_t antes = bema->core().coupon().items.size();
    const int primeiro = proximo;
    proximo += itens;
    comandos.contando = true;
    cronometrada->ns = 0;
    itemInteiro.push_back(bench::cronometrar(itens, [&, i = primeiro]() mutable { v.entra(barra(i++)); }) / itens);
    const double ms = cronometrada->ns / 1e6;
    comandos.contando = false;
    const auto linhas =
        db.select("SELECT COUNT(*) AS N FROM PEDIVEI WHERE PEDVI_EMPRESA = '01' AND PEDVI_NUMEROPED = :P",
                  {{"P", v.venda->sale.NumeroPedido}});
    if (bema->core().coupon().items.size() != antes + size_t(itens) || linhas.empty() ||
        linhas[0].value("N").toInt() != proximo) {
      std::fprintf(stderr, "itens impressos %zu, gravados %d, esperados %d\n", bema->core().coupon().items.size(),
                   linhas.empty() ? -1 : linhas[0].value("N").toInt(), proximo);
      falhou = true;
    }
    return ms / itens;
  };
  // The same rows an item commits, written bare: the item line, its attendance and audit row and the header's
  // update, each item's in one transaction.
  auto insercoes = [&] {
    const int primeiro = sequenciaBase;
    sequenciaBase += itens;
    const double ms = bench::cronometrar(itens, [&, i = primeiro]() mutable {
      ++i;
      const QString produto = QString::number(2000000 + kProdutos - i);
      db.transaction([&] {
        db.insere("PEDIVEI", {{"PEDVI_EMPRESA", "01"},
                              {"PEDVI_NUMEROPED", "900000"},
                              {"PEDVI_PRODUTO", produto},
                              {"PEDVI_SEQUENCIA", i},
                              {"PEDVI_ORDEM", i},
                              {"PEDVI_CODIGOBARRA", barra(kProdutos - i)},
                              {"PEDVI_QTDE", 1.0},
                              {"PEDVI_VALORUNIT", 2.99},
                              {"PEDVI_VALORTOTAL", 2.99},
                              {"PEDVI_VALORTABELA", 2.99},
                              {"PEDVI_LOCALIZACAO", "A1"},
                              {"PEDVI_PROMOCAO", "False"},
                              {"PEDVI_ATENDIDO", 1},
                              {"PEDVI_BAIXADO", 1.0}});
        db.insere("ATENDIM", {{"ATEND_EMPRESA", "01"},
                              {"ATEND_PEDIDO", "900000"},
                              {"ATEND_PRODUTO", produto},
                              {"ATEND_SEQUENCIA", i},
                              {"ATEND_SEQUENCIAL", 1},
                              {"ATEND_LOCALIZACAO", "A1"},
                              {"ATEND_CODIGOBARRA", barra(kProdutos - i)},
                              {"ATEND_DATA", QDate(2026, 3, 10)},
                              {"ATEND_QTDE", 1.0}});
        db.exec(
            "UPDATE PEDIVE SET PEDV_VLRDESCONTO = COALESCE(PEDV_VLRDESCONTO, 0) + 0, PEDV_STATUS = 'V' WHERE "
            "PEDV_EMPRESA = '01' AND PEDV_NUMERO = '900000'");
        db.exec(
            "INSERT INTO LOGOPERACAO (LOG_EMPRESA, LOG_CODIGO, LOG_DATA, LOG_USUARIO, LOG_PEDIDO, LOG_OBSERVACAO, "
            "LOG_MODULO) VALUES ('01', GEN_ID(GN_LOGOPERACAO, 1), :D, 'ANA', '900000', :O, 'Venda Balc')",
            {{"D", QDate(2026, 3, 10)}, {"O", QStringLiteral("Inclusão do produto ") + produto}});
      });
    });
    return ms / itens;
  };
  std::vector<bench::Lado> lados{{"Gravação do item: do Enter na quantidade às linhas e à impressão", gravacao},
                                 {"INSERTs das mesmas linhas numa transação (por item)", insercoes}};
  bench::intercalar(lados, rodadas);
  std::printf("  comandos SQL por item gravado: %.1f\n", double(comandos.total) / (itens * rodadas));
  std::printf("  o item inteiro, do Enter no código de barras à linha na lista: mínimo %.3f ms, mediana %.3f ms\n",
              bench::minimo(itemInteiro), bench::mediana(itemInteiro));
  const bool meta = bench::comparar(lados[0], lados[1], 2.0);
  if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()) falhou = true;
  return falhou ? 2 : meta ? 0 : 1;
}
