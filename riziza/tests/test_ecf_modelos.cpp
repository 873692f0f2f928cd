// The same counter sale on every printer model: each model's library over the emulated printer, its own
// texts for the printer's faults, its item cancel, and the journal telling the sale the database recorded.
// A new model is one row of the table.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/devices/emulatedecf.h"
#include "platform/devices/epagente.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/inputgate.h"
#include "riziza/operacoesfiscais.h"
#include "riziza/tests/vendafiscal.h"
#include "shared/dialogos.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

namespace {

// A fault of the printer and the text the model shows for it.
struct FalhaModelo {
  const char* nome;
  std::function<void(FiscalPrinterCore&)> provoca;
  QString mensagem;
};

struct ModeloTeste {
  const char* nome;
  const char* modelo;
  std::vector<FalhaModelo> falhas;
  // What the installation of this model needs besides the printer (its payment table, an agent program);
  // what it returns lives as long as the sale.
  std::function<std::shared_ptr<void>(VendaFiscal&)> prepara = [](VendaFiscal&) { return nullptr; };
  // The printer cancels only its last item: F7 asks and cancels the last line.
  bool cancelaUltimo = false;
};

void semResposta(FiscalPrinterCore& e) {
  e.setFaults({0, 0, true});
}
void semPapel(FiscalPrinterCore& e) {
  e.setPaperOut(true);
}
void recusa(FiscalPrinterCore& e) {
  e.setFaults({1, 0, false});
}

// The printer's payment methods as the shop programmed them: numbered as the payment forms' codes.
void programaMeios(VendaFiscal& f) {
  for (const char* forma : {"DINHEIRO", "TICKET", "CHEQUE PRE", "CONVENIO"}) f.ecf->programPaymentForm(forma);
}

const std::vector<ModeloTeste>& modelos() {
  static const std::vector<ModeloTeste> tabela{
      {"Bematech",
       "BEMATECH",
       {{"sem resposta", semResposta, QString::fromUtf8("Impressora Não Responde.")},
        {"sem papel", semPapel, QStringLiteral("Fim de Papel")},
        {"recusa", recusa, QStringLiteral("Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)")}}},
      {"Orbe",
       "ORBE",
       {{"sem resposta", semResposta, QString::fromUtf8("Impressora fiscal: Impressora não responde")},
        {"sem papel", semPapel, QStringLiteral("Impressora fiscal: Fim de papel")},
        {"recusa", recusa, QString::fromUtf8("Impressora fiscal: Comando recusado")}}},
      // A printer that does not answer is not taken as one that printed: the item is refused.
      {"Sweda",
       "SWEDA",
       {{"sem resposta", semResposta, QString::fromUtf8("Time-Out de Recepção")},
        {"sem papel", semPapel, QString::fromUtf8("Lançar Item de Venda Erro: .-E004}")}}},
      {"Urano 2EFC",
       "URANO 2EFC",
       {{"sem resposta", semResposta, QString::fromUtf8("Impressora fora de linha, desligada ou desconectada.")},
        {"sem papel", semPapel, QStringLiteral("Falta Papel")},
        {"recusa", recusa, QString::fromUtf8("Erro interno na comunicação com a impressora.")}}},
      {"Dataregis",
       "DATAREGIS",
       {{"sem resposta", semResposta,
         QString::fromUtf8("Não recebeu resposta ao comando enviado ou recebeu resposta errada ou mal formada.")},
        {"sem papel", semPapel, QStringLiteral("Fim de Papel")}}},
      {"Dataregis MFD",
       "DATAREGIS MFD",
       {{"sem resposta", semResposta, QString::fromUtf8("Tempo de execução esgotado.")},
        {"sem papel", semPapel, QString::fromUtf8("Impressora está sem papel para imprimir.")},
        {"recusa", recusa, QString::fromUtf8("Estado atual não permite a execução deste comando.")}}},
      {"Daruma",
       "DARUMA",
       {{"sem resposta", semResposta, QString::fromUtf8("Erro de comunicação com a impressora")},
        {"sem papel", semPapel, QStringLiteral("Fim da bobina de papel")},
        // The sale window, active again after the last message, first asks the library whether the printer is on.
        {"recusa",
         [](FiscalPrinterCore& e) {
           e.setFaults({2, 0, false});
         },
         QString::fromUtf8("Falha mecânica na IF")}}},
      {"Elgin",
       "ELGIN",
       {{"sem resposta", semResposta, QString::fromUtf8("Erro Nº 1\r\nImpressora não responde")},
        {"sem papel", semPapel, QString::fromUtf8("Erro Nº 2\r\nFim de papel")},
        {"recusa", recusa, QString::fromUtf8("Erro Nº 10\r\nComando recusado")}}},
      {"Epson pela biblioteca",
       "EPSON",
       {{"sem resposta", semResposta, QString::fromUtf8("Impressora Não Responde.")},
        {"sem papel", semPapel, QStringLiteral("Falta de papel")},
        {"recusa", recusa, QStringLiteral("Erro interno")}},
       [](VendaFiscal& f) {
         programaMeios(f);
         return nullptr;
       }},
      {"Epson pelo EPAgente",
       "EPSON",
       {{"sem resposta", semResposta, QStringLiteral("Erro ao tentar obter estado da impressora")},
        {"sem papel", semPapel, QStringLiteral("Falta de papel")},
        {"recusa", recusa, QStringLiteral("Erro interno")}},
       [](VendaFiscal& f) -> std::shared_ptr<void> {
         programaMeios(f);
         f.venda->ws.UsaEPAgente = true;
         return std::make_shared<EmulatedEPAgente>(
             vd::mapWindowsPath("C:\\Arquivos de programas\\Epson\\EPAgente\\Custom"), f.venda->devices.epson);
       }},
      // A refusal is sent again and goes through: the retries are these printers' own.
      {"Quattro",
       "QUATTRO",
       {{"sem resposta", semResposta, QStringLiteral("Impressora Desligada.")},
        {"sem papel", semPapel, QStringLiteral("Papel da Bobina acabou.")}},
       [](VendaFiscal&) { return nullptr; },
       true},
      {"Digiarte",
       "DIGIARTE",
       {{"sem resposta", semResposta,
         QString::fromUtf8("A impressora fiscal não aceitou o comando. Verifique a impressora e tente novamente.")},
        {"sem papel", semPapel, QStringLiteral("Fim de Papel.")}},
       [](VendaFiscal&) { return nullptr; },
       true},
  };
  return tabela;
}

void livra(FiscalPrinterCore& e) {
  e.setFaults({});
  e.setPaperOut(false);
}

}  // namespace

// On each model: two items, every fault of the model's table refusing a third item with the model's text
// (nothing recorded, keyboard and mouse free), the item then sold after the operator's recovery, the second item
// cancelled, one payment with change, and the coupon equal to the order's rows.
TEST(ModelosECF, VendaCompletaComFalhasECancelamentoDeItemEmCadaModelo) {
  for (const ModeloTeste& m : modelos()) {
    SCOPED_TRACE(m.nome);
    VendaFiscal f(QString::fromLatin1(m.modelo));
    ASSERT_TRUE(f.ecf);
    const std::shared_ptr<void> instalacao = m.prepara(f);
    const int cooAntes = f.ecf->counters().coo;
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");  // 21,90
    f.vende("0000091");        // 0,50
    const QString pedido = f.venda->sale.NumeroPedido;
    ASSERT_FALSE(pedido.isEmpty());
    ASSERT_EQ(f.ecf->coupon().items.size(), 2u);
    for (const FalhaModelo& falha : m.falhas) {
      SCOPED_TRACE(falha.nome);
      // The form active again before the fault: its activation's own printer check is tested elsewhere.
      f.venda->activateWindow();
      QApplication::processEvents();
      falha.provoca(*f.ecf);
      mensagem(*f.dialogos, falha.mensagem);
      f.vende("7891000100202");  // 12,00
      EXPECT_TRUE(f.dialogos->done());
      EXPECT_FALSE(vd::inputGate().isBlocked());
      EXPECT_EQ(f.ecf->coupon().items.size(), 2u);
      EXPECT_TRUE(f.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_PRODUTO = '0000002' AND PEDVI_NUMEROPED = :P").empty());
      livra(*f.ecf);
    }
    f.vende("7891000100202");
    ASSERT_EQ(f.ecf->coupon().items.size(), 3u);
    if (m.cancelaUltimo) {
      // The last item, 12,00, goes; then the bread, which is now the last line.
      f.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES (:U, '4.19.02.016')",
                       {{"U", f.venda->sessao().UsuarioLogado}});
      for (int i = 0; i < 2; ++i) {
        pergunta(*f.dialogos, {}, QString::fromUtf8("Você tem certeza de que deseja cancelar o último item impresso ?"),
                 true);
        int f7 = vd::vk::F(7);
        vd::runGuarded([&] { f.venda->FormKeyDown(f7, Qt::NoModifier); });
        EXPECT_TRUE(f.dialogos->done());
      }
      EXPECT_TRUE(f.ecf->coupon().items[2].cancelled);
      EXPECT_TRUE(f.ecf->coupon().items[1].cancelled);
      EXPECT_EQ(f.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").size(), 1u);
      f.vende("7891000100202");
    } else {
      f.venda->screen.ModoCancelamento = true;
      f.vende("0000091");
      EXPECT_TRUE(f.ecf->coupon().items[1].cancelled);
    }
    f.paga("DINHEIRO", "50,00", "VISTA");  // 33,90 due, 16,10 change
    EXPECT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
    f.confereCupom(pedido, cooAntes + 1);
    EXPECT_EQ(f.ecf->coupon().change(), dinheiro(16.10));
  }
}

namespace {

// The operator at a faulty printer, whatever it says: a message is read and closed, a question (try again,
// keep waiting) answered No, the notice's code typed. What was shown is kept.
class Operador final : public vd::DialogHost {
 public:
  int exec(QDialog& d) override {
    vistos << vd::DialogScript::textOf(d);
    if (auto* m = qobject_cast<vd::MessageDialog*>(&d)) {
      if (QPushButton* botao = m->button(vd::MsgDlgBtn::Yes); botao && sim.contains(vistos.last())) {
        botao->click();
        return d.result();
      }
      for (vd::MsgDlgBtn b : {vd::MsgDlgBtn::OK, vd::MsgDlgBtn::No, vd::MsgDlgBtn::Cancel})
        if (QPushButton* botao = m->button(b)) {
          botao->click();
          return d.result();
        }
      return vd::mrCancel;
    }
    if (auto* codigo = d.findChild<QLineEdit*>(QStringLiteral("Codigo")))
      codigo->setText(::funcoes::CodigoDaHora(vd::clock().now().time()));
    return vd::mrOk;
  }
  void showModeless(QWidget&) override {}
  void processEvents() override {}
  QStringList vistos;
  QStringList sim;  // the questions answered Yes
};

// The items the printer holds on its coupon and the order's printed lines, both without the cancelled ones.
struct Itens {
  size_t quantos = 0;
  vd::Currency total;
  bool operator==(const Itens&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Itens& i) {
  return o << i.quantos << " itens, " << i.total.toPlain().toStdString();
}

Itens naImpressora(const FiscalPrinterCore& e) {
  Itens r;
  if (e.couponState() == CouponState::Idle) return r;
  for (const CouponItem& i : e.coupon().items)
    if (!i.cancelled) ++r.quantos;
  r.total = e.coupon().itemsTotal();
  return r;
}

Itens noPedido(VendaFiscal& f) {
  Itens r;
  if (f.venda->sale.NumeroPedido.isEmpty()) return r;
  for (const Row& l : f.linhas("SELECT PEDVI_VALORTOTAL FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P AND PEDVI_ORDEM > 0 "
                               "AND COALESCE(PEDVI_CANCELADOIF, 'False') <> 'True'")) {
    ++r.quantos;
    r.total += dinheiro(n(l, "PEDVI_VALORTOTAL"));
  }
  return r;
}

struct FalhaInjetada {
  const char* nome;
  std::function<void(FiscalPrinterCore&)> provoca;
};

}  // namespace

// The printer's faults at every step of a sale, on every model: the Nth command refused, a printer busy beyond
// the libraries' wait, one that stops answering, paper out. Whether the step goes through (the models that send
// a command again) or is refused with the model's text, the coupon and the order hold the same items, keyboard
// and mouse are free, and once the operator put things right the step is done again and the sale closes with
// the journal equal to the database, on Firebird and on the local tables.
TEST(ModelosECF, FalhasInjetadasEmCadaPassoDeCadaModelo) {
  const FalhaInjetada falhas[] = {
      {"recusa do primeiro comando",
       [](FiscalPrinterCore& e) {
         e.setFaults({1, 0, false});
       }},
      {"recusa do segundo comando",
       [](FiscalPrinterCore& e) {
         e.setFaults({2, 0, false});
       }},
      {"recusa do terceiro comando",
       [](FiscalPrinterCore& e) {
         e.setFaults({3, 0, false});
       }},
      {"ocupada além da espera",
       [](FiscalPrinterCore& e) {
         e.setFaults({0, EmulatedFiscalLibrary::kBusyTries, false});
       }},
      {"sem resposta", semResposta},
      {"sem papel", semPapel},
  };
  // Every model on Firebird; on the local tables the first model, since what differs there is the data layer and
  // not the model's library.
  std::vector<std::pair<Motor, const ModeloTeste*>> instalacoes;
  for (const ModeloTeste& m : modelos()) instalacoes.emplace_back(Motor::Firebird, &m);
  instalacoes.emplace_back(Motor::Local, &modelos().front());
  for (const auto& [motor, modelo] : instalacoes) {
    const ModeloTeste& m = *modelo;
    for (const FalhaInjetada& falha : falhas) {
      SCOPED_TRACE(std::string(motor == Motor::Firebird ? "Firebird, " : "tabelas locais, ") + m.nome + ": " +
                   falha.nome);
      VendaFiscal f(motor, QString::fromLatin1(m.modelo));
      ASSERT_TRUE(f.ecf);
      const std::shared_ptr<void> instalacao = m.prepara(f);
      auto operador = std::make_shared<Operador>();
      const auto roteiro = vd::setDialogHost(operador);
      const int cooAntes = f.ecf->counters().coo;
      f.novaVenda("000001", "CONSUMIDOR");
      // One step of the sale under the fault, then, when it did not go through, again on a sound printer.
      auto passo = [&](const char* nome, const std::function<void()>& faz, const std::function<int()>& feitos) {
        SCOPED_TRACE(nome);
        const int antes = feitos();
        const int vistos = operador->vistos.size();
        // The form active again before the fault: its activation's own printer check is tested elsewhere.
        f.venda->activateWindow();
        QApplication::processEvents();
        falha.provoca(*f.ecf);
        faz();
        EXPECT_FALSE(vd::inputGate().isBlocked());
        EXPECT_EQ(naImpressora(*f.ecf), noPedido(f));
        livra(*f.ecf);
        if (feitos() > antes) return;
        // A step that did not go through said so.
        EXPECT_GT(operador->vistos.size(), vistos);
        f.venda->activateWindow();
        QApplication::processEvents();
        faz();
        EXPECT_GT(feitos(), antes) << operador->vistos.join(u'|').toStdString();
        EXPECT_FALSE(vd::inputGate().isBlocked());
        EXPECT_EQ(naImpressora(*f.ecf), noPedido(f));
      };
      auto itens = [&] { return int(noPedido(f).quantos); };
      auto pagamentos = [&] {
        return int(f.venda->sale.NumeroPedido.isEmpty()
                       ? 0
                       : f.linhas("SELECT PEDVV_DOCTO FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P").size());
      };
      passo(
          "primeiro item", [&] { f.vende("7891000100103"); }, itens);  // 21,90
      passo(
          "segundo item", [&] { f.vende("0000091"); }, itens);  // 0,50
      const QString pedido = f.venda->sale.NumeroPedido;
      passo(
          "primeiro pagamento", [&] { f.paga("TICKET", "10,00", "VISTA"); }, pagamentos);
      passo(
          "pagamento que fecha", [&] { f.paga("DINHEIRO", "20,00", "VISTA"); }, pagamentos);  // 7,60 change
      vd::setDialogHost(roteiro);
      EXPECT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
      f.confereCupom(pedido, cooAntes + 1);
      EXPECT_EQ(f.ecf->coupon().change(), dinheiro(7.60));
    }
  }
}

// The fiscal day on every model through the fiscal operations: the X reading leaves the day open, a reduction the
// printer refuses leaves it open too, the Z reduction closes it (one reduction more, and the printer takes no sale
// afterwards), and the clock goes to summer time and back. The Orbe component warns before its reduction; Epson changes its clock with a reduction and asks first.
TEST(ModelosECF, LeituraXReducaoZEHorarioDeVeraoEmCadaModelo) {
  const QString titulo = QStringLiteral("Venda Balcão");
  for (const ModeloTeste& m : modelos()) {
    SCOPED_TRACE(m.nome);
    VendaFiscal f(QString::fromLatin1(m.modelo));
    ASSERT_TRUE(f.ecf);
    const std::shared_ptr<void> instalacao = m.prepara(f);
    const bool orbe = QString::fromLatin1(m.modelo) == u"ORBE", epson = QString::fromLatin1(m.modelo) == u"EPSON";
    for (const char* direito : {"4.19.02.001", "4.19.02.002", "4.19.02.003", "4.19.02.004"})
      f.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES (:U, :N)",
                       {{"U", f.venda->sessao().UsuarioLogado}, {"N", QString::fromLatin1(direito)}});
    f.novaVenda("000001", "CONSUMIDOR");
    f.vende("7891000100103");
    f.paga("DINHEIRO", "21,90", "VISTA");
    ASSERT_TRUE(f.ecf->dayOpen());
    const int crz = f.ecf->counters().crz;
    auto opera = [&](const std::function<void()>& operacao) {
      vd::runGuarded(operacao);
      EXPECT_TRUE(f.dialogos->done());
      EXPECT_FALSE(vd::inputGate().isBlocked());
    };
    auto ultimoDocumento = [&] { return f.ecf->journalLines(f.ecf->counters().coo).join(u'\n'); };

    pergunta(*f.dialogos, titulo, QString::fromUtf8("Você tem certeza de que deseja imprimir a Leitura X?"), true);
    opera([&] { operacoesfiscais::LeituraX(*f.venda); });
    EXPECT_TRUE(ultimoDocumento().contains("LEITURA X"));
    EXPECT_TRUE(f.ecf->dayOpen());
    EXPECT_EQ(f.ecf->counters().crz, crz);

    const QString perguntaZ = QString::fromUtf8("Você tem certeza de que deseja imprimir a Leitura Z?");
    const QString avisoDia = QString::fromUtf8(
        "Ao emitir a Leitura Z, não será mais possível efetuar vendas na Impressora Fiscal no dia de hoje. Deseja "
        "Continuar ?");
    const QString avisoOrbe =
        QString::fromUtf8("A Redução Z pode BLOQUEAR o seu ECF até às 0:00 (meia noite) !\n\nDeseja continuar ?");
    // Out of paper: the reduction is refused in the model's own words and the day stays open.
    {
      auto operador = std::make_shared<Operador>();
      operador->sim = {perguntaZ, avisoDia, avisoOrbe};
      const auto roteiro = vd::setDialogHost(operador);
      f.ecf->setPaperOut(true);
      vd::runGuarded([&] { operacoesfiscais::ReducaoZ(*f.venda); });
      f.ecf->setPaperOut(false);
      vd::setDialogHost(roteiro);
      EXPECT_GT(operador->vistos.size(), orbe ? 3 : 2) << operador->vistos.join(u'|').toStdString();
      EXPECT_EQ(f.ecf->counters().crz, crz);
      EXPECT_TRUE(f.ecf->dayOpen());
      EXPECT_FALSE(vd::inputGate().isBlocked());
    }
    pergunta(*f.dialogos, titulo, perguntaZ, true);
    pergunta(*f.dialogos, titulo, avisoDia, true);
    if (orbe) f.dialogos->expect("VENDRINO", avisoOrbe).icon(vd::MsgDlgType::Warning).answer(vd::MsgDlgBtn::Yes);
    opera([&] { operacoesfiscais::ReducaoZ(*f.venda); });
    EXPECT_TRUE(ultimoDocumento().contains(QString::fromUtf8("REDUÇÃO Z")));
    EXPECT_EQ(f.ecf->counters().crz, crz + 1);
    EXPECT_FALSE(f.ecf->dayOpen());
    EXPECT_EQ(f.ecf->lastZDate(), vd::clock().now().date());

    // A sale after the reduction: the printer refuses it with the model's own words and nothing is recorded.
    {
      auto operador = std::make_shared<Operador>();
      const auto roteiro = vd::setDialogHost(operador);
      const int coo = f.ecf->counters().coo;
      f.novaVenda("000001", "CONSUMIDOR");
      f.venda->activateWindow();
      QApplication::processEvents();
      f.vende("7891000100103");
      vd::setDialogHost(roteiro);
      EXPECT_FALSE(operador->vistos.isEmpty());
      EXPECT_FALSE(f.ecf->couponOpen());
      EXPECT_EQ(f.ecf->counters().coo, coo);
      EXPECT_EQ(noPedido(f).quantos, 0u);
      EXPECT_FALSE(vd::inputGate().isBlocked());
    }

    for (const bool verao : {true, false}) {
      SCOPED_TRACE(verao ? "verão" : "normal");
      pergunta(*f.dialogos, titulo,
               verao ? QString::fromUtf8("Deseja Alterar para o Horário de Verão ?")
                     : QString::fromUtf8("Deseja Alterar para o Horário Normal ?"),
               true);
      if (epson)
        pergunta(*f.dialogos, titulo,
                 (verao ? QString::fromUtf8("Para mudar para o horário de verão")
                        : QString::fromUtf8("Para sair do horário de verão")) +
                     QString::fromUtf8(" será necessário imprimir uma Redução Z\re não será mais possível fazer "
                                       "vendas na impressora. Deseja continuar?"),
                 true);
      opera([&] { operacoesfiscais::HorarioVerao(*f.venda, verao); });
      EXPECT_EQ(f.ecf->summerTime(), verao);
    }
  }
}
