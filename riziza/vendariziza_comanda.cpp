// Tabs at the counter: the hand-over file of the tab program, polled while the sale form waits
// minimised, and a tab brought into the sale at the quantity field.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTime>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "riziza/arquivocomanda.h"
#include "riziza/carencia.h"
#include "riziza/entradaitens_p.h"
#include "riziza/escolhecomanda.h"
#include "riziza/funcoesutil.h"
#include "riziza/tef.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/lancadores.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/produtos.h"

namespace riziza {

using namespace itens;

namespace {

// Pads with zeros to six digits, so 42 becomes "000042", the form in which the tab number is
// compared with COM_COMANDA. A number of more than six digits would come back whole, so the caller
// limits the length first.
QString seisDigitos(qint64 n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The tab a line of the hand-over file names, left as the key the import takes: its sequence when the line
// has one; otherwise, when its number was opened more than once that day, the opening the operator
// chooses (none chosen: the import finds the tab by number and date).
void chaveDaComanda(TFVendaRiziza& v, const LinhaComanda& l) {
  auto& chave = v.sale.ResultadoConsultaComanda;
  // Emptied before anything else, so that a line with no known sequence cannot inherit the key of
  // the line before it. An empty number in the key sends ImportaComanda to its search by number.
  chave = {};
  const QString empresa = v.sessao().Empresa;
  std::optional<int> sequencia = l.Sequencia;
  if (!sequencia) {
    // The line's own date wins; one that is missing or malformed falls back to the date shown in
    // panel 6, the same one ImportaComanda searches by.
    QDate data = QDate::fromString(l.Data, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) data = QDate::fromString(v.panel(6), QStringLiteral("dd/MM/yyyy"));
    // With no opening or a single one there is nothing to choose, and the search by number and
    // date is enough. The dialog opens from two openings up and may still leave the sequence
    // empty.
    if (ContaComandas(v.db(), empresa, l.TipoComanda, l.Comanda, data) >= 2) {
      vd::inputGate().unblock();
      TFEscolheComanda escolha(v.db(), empresa, l.Comanda, data, &v);
      vd::dialogHost().exec(escolha);
      sequencia = escolha.Sequencia;
    }
  }
  if (!sequencia) return;
  v.sale.SequenciaComanda = *sequencia;
  chave = {empresa, l.TipoComanda, l.Comanda, *sequencia};
}

}  // namespace

// One pass of the poll. The timer stops itself first and is started again here only when no file
// was found, so its own next tick cannot re-enter an import that is still waiting on a dialog.
// With a file present, each line is played into the form's fields, the file is removed and the
// payment may begin.
void TFVendaRiziza::Timer4Timer() {
  Timer4->stop();
  const QString arquivo = arquivoSemCaixa(vd::programFolder(), QStringLiteral("COMANDA.TXT"));
  const bool chegou = QFile::exists(arquivo);
  // The form waiting minimised is brought back for the tab before its fields take the focus, so that
  // their enter and exit events run.
  if (chegou) {
    showMaximized();
    RecuperaFoco(this);
    QCoreApplication::processEvents();
  }
  TrataCabecalho(QStringLiteral("COMANDA"));
  VPedvi_Produto->setFocus();
  sale.ModoImportacaoComanda.clear();
  // Nothing arrived: the header and the focus go back to the customer, the window is minimised
  // again and the timer is set for another pass.
  if (!chegou) {
    TrataCabecalho(QStringLiteral("CLIENTE"));
    VPedv_Cliente->setFocus();
    showMinimized();
    Timer4->start();
    return;
  }
  // The whole file is checked before any of it is used: a file still being written or damaged is
  // refused and left in place, and the poll starts again with the next sale.
  auto lido = LeArquivoComanda(arquivo);
  // The reader returns either an error text or the complete list of lines, so nothing of the sale
  // has been filled from the file when this branch leaves.
  if (const auto* erro = std::get_if<QString>(&lido)) {
    ::funcoes::MensagemSistema(QStringLiteral("O arquivo COMANDA.TXT não pôde ser importado: ") + *erro +
                               QStringLiteral(".\rNada foi importado e o arquivo foi mantido."));
    return;
  }
  const auto& linhas = std::get<std::vector<LinhaComanda>>(lido);
  QString clienteArquivo;
  for (const LinhaComanda& l : linhas) {
    if (l.Tipo == u"CO") {
      // The full set-up (fiscal mode, customer, import mode) runs until a line has supplied a
      // customer. A "CO" line with an empty customer leaves clienteArquivo empty, so the next one
      // takes this branch too; later ones bring just their number and type.
      if (clienteArquivo.isEmpty()) {
        // In front of the other programs (a change of the window's flags would re-create the window and
        // lose the focus the tab's entry runs on).
        RecuperaFoco(this);
        DefineModoFiscal(l.Fiscal);
        VPedv_Cliente->setText(l.Cliente);
        clienteArquivo = l.Cliente;
        // The number goes in as if typed, without its leading zeros: "000123" is shown as "123"
        // and NumeroComandaDigitado pads it again.
        VPedvi_Produto->setText(QString::number(l.Comanda.toInt()));
        sale.TipoComanda = l.TipoComanda;
        sale.ModoImportacaoComanda = l.ModoImportacao;
        if (l.Sequencia) sale.SequenciaComanda = *l.Sequencia;
      } else {
        VPedvi_Produto->setText(l.Comanda);
        sale.TipoComanda = l.TipoComanda;
      }
      // The key has to be in place before the focus moves below, because those moves start the
      // import, which reads the key and empties it.
      chaveDaComanda(*this, l);
      VPedvi_Produto->setFocus();
      // The focus moves run the product field's enter and exit and the quantity field's enter, which
      // bring the tab into the sale.
      if (!VPedvi_Produto->text().trimmed().isEmpty()) VPedvi_Qtde->setFocus();
    } else if (l.Tipo == u"CX") {
      show();
      activateWindow();
      DefineModoFiscal(l.Fiscal);
      AbreMovimentoCaixaDaComanda();
    } else {
      show();
      activateWindow();
      DefineModoFiscal(l.Fiscal);
      VPedvi_Produto->setFocus();
    }
  }
  PTotal->setText(vd::currToStrF(vd::Currency(), 2, true));
  PTotal->repaint();
  // Removed only after the whole list has been gone through. An exception that leaves the loop
  // early skips this line, and the file stays on disk.
  QFile::remove(arquivo);
  // The last line of the file decides where the operator ends up: at the product field after a
  // tab, at the customer field after a cash movement. Other kinds have already set their focus
  // inside the loop.
  if (!linhas.empty() && linhas.back().Tipo == u"CO") {
    VPedvi_Produto->setFocus();
  } else if (!linhas.empty() && linhas.back().Tipo == u"CX") {
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->setFocus();
    TrataCabecalho(QStringLiteral("CLIENTE"));
    VPedv_Cliente->setFocus();
  }
  if (!db().isFirebird()) return;
  IniciaPagamento();
}

// Opens the cash movement screen for a "CX" line. The supervisor permission is asked for only when
// parameter 4.18.103 is "Sim" and CAIXALA already has a row for this company, the cash desk in
// panel 1 and the sale date; otherwise the screen opens directly.
void TFVendaRiziza::AbreMovimentoCaixaDaComanda() {
  const bool controlaCaixa = ::funcoes::ParametroIgual(QStringLiteral("4.18.103"), QStringLiteral("Sim"));
  const bool caixaDoDia =
      db().selectFirst(QStringLiteral("CXLA_EMPRESA"),
                       QStringLiteral("FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C AND CXLA_DATA = :D"),
                       {{"E", sessao().Empresa},
                        {"C", panel(1)},
                        {"D", QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"))}})
          .has_value();
  if (controlaCaixa && caixaDoDia)
    ::funcoes::VerificaPermissaoSupervisor(QStringLiteral("4.19.02.013"),
                                           QStringLiteral("Usuário sem permissão para Abrir a tela de Movimento de "
                                                          "Caixa"));
  AbreTelaMovimentoCaixa();
}

// The number of the tab typed or scanned into the product field, as six digits; refused with its
// message (the field emptied, focused, the event ended) when it is not one.
QString TFVendaRiziza::NumeroComandaDigitado() {
  const QString digitado = VPedvi_Produto->text();
  // The message shown on refusal. It is set just before each step that can fail, so the catch
  // block knows which text belongs to the failure.
  QString prefixo;
  try {
    // A scanned tab bar code is its prefix and six digits; a typed number has at most six.
    const bool codigoBarras = TFuncoesComanda::IniciaComLetra(digitado.trimmed());
    const QString caracter = codigoBarras ? TFuncoesComanda::LeCaracterPadrao() : QString();
    // The limit is counted on the text as entered, blanks included. With a one-letter prefix a
    // scanned code may have 7 characters; a typed number has an empty prefix and stops at 6.
    if (digitado.size() > 6 + caracter.size()) {
      prefixo = QStringLiteral("O código da comanda informado é inválido!");
      throw std::runtime_error("");
    }
    if (codigoBarras) return TFuncoesComanda::ExtraiCodigoComanda(digitado.trimmed(), caracter);
    prefixo = QStringLiteral("Código informado é inválido. ");
    const auto n = vd::strToInt(digitado.trimmed());
    if (!n) throw std::runtime_error(("'" + digitado.trimmed() + "' is not a valid integer value").toStdString());
    return seisDigitos(*n);
  } catch (const std::runtime_error& e) {
    // Up to six characters the cause is added to the message, so "12a" gives the invalid-code text
    // followed by "'12a' is not a valid integer value". Longer entries show the prefix text alone.
    const QString texto = digitado.size() <= 6 ? prefixo + QString::fromUtf8(e.what()) : prefixo;
    ::funcoes::MensagemSistema(texto);
    VPedvi_Produto->clear();
    VPedvi_Produto->setFocus();
    // This call does not return: it leaves by an exception, which is why the catch block gives
    // back no value and the caller may use the result unchecked.
    vd::abortSilently();
  }
}

// Brings one tab into the sale: finds its row, takes over salesperson, customer and surcharges,
// sells each item through VendeItemComanda, then closes the tab if none of its items is left open.
// Refusals and success alike end in abortSilently, so nothing placed after the call in the calling
// handler runs.
void TFVendaRiziza::ImportaComanda() {
  const QString empresa = sessao().Empresa;
  // Taken before the import changes anything. A sale that already has items keeps its customer,
  // and a refusal then puts the standard header back.
  const bool temItens = !sale.NumeroPedido.trimmed().isEmpty() && !PedidoSemItens();
  // A tab that cannot be brought in: the message, the product field emptied, and the event ends.
  auto recusa = [&](const QString& texto) {
    ::funcoes::MensagemSistema(texto);
    VPedvi_Produto->clear();
    VPedvi_Produto->setFocus();
    VPedvi_Produto->selectAll();
    sale.ImportandoComanda = false;
    if (temItens) RestauraCabecalhoPadrao();
    vd::abortSilently();
  };
  if (VPedvi_Produto->text().trimmed().isEmpty()) {
    VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
  const QString numeroComanda = NumeroComandaDigitado();
  // Raised only after the number has been accepted, because NumeroComandaDigitado aborts without
  // lowering it. The recusa lambda and the refusals in ClienteDaComanda lower it themselves.
  sale.ImportandoComanda = true;

  // The tab: by the key the tab lookup, the choice among equal numbers or the pre-sale left, by number alone
  // (pre-sales), or among the open tabs of the sale date.
  std::vector<Row> comandas;
  // The key is taken once: the next tab is found afresh.
  const auto chave = sale.ResultadoConsultaComanda;
  sale.ResultadoConsultaComanda = {};
  // Type, number and sequence point to one opening of the tab, so this search needs no date. The
  // text in the field has been checked by now but is not used here; the key's own number is.
  if (!chave.NumeroComanda.trimmed().isEmpty()) {
    comandas = db().select(QStringLiteral("SELECT * FROM COMANDA WHERE COM_EMPRESA = :EMPRESA AND COM_TIPOCOMANDA = "
                                          ":TIPOCOMANDA AND COM_COMANDA = :COMANDA AND COM_SEQUENCIA = :SEQUENCIA AND "
                                          "(COM_STATUS = :STATUS OR COM_STATUS = :STATUSR)"),
                           {{"EMPRESA", chave.Empresa},
                            {"TIPOCOMANDA", chave.TipoComanda},
                            {"COMANDA", chave.NumeroComanda},
                            {"SEQUENCIA", chave.Sequencia},
                            {"STATUS", "A"},
                            {"STATUSR", "R"}});
  } else if (::funcoes::ParametroIgual(QStringLiteral("4.18.313"), QStringLiteral("Sim"))) {
    comandas =
        db().select(QStringLiteral("select * from comanda where com_empresa = :Empresa and com_comanda = :Comanda"),
                    {{"Empresa", empresa}, {"Comanda", numeroComanda}});
  } else {
    comandas = db().select(QStringLiteral("select * from comanda where com_empresa = :Empresa and com_comanda = "
                                          ":Comanda and com_data = :Data and (com_status = :Status or com_status = "
                                          ":StatusR)"),
                           {{"Empresa", empresa},
                            {"Comanda", numeroComanda},
                            {"Data", QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"))},
                            {"Status", "A"},
                            {"StatusR", "R"}});
  }
  // Because recusa does not return, front() below has a row to work on. The tests that follow rely
  // on the same thing.
  if (comandas.empty()) recusa(QStringLiteral("A comanda informada não foi encontrada!"));
  const Row& comanda = comandas.front();
  sale.ModoImportacaoComanda = QStringLiteral("T");
  sale.TipoComandaVenda = texto(comanda, "COM_TIPOCOMANDA");
  sale.SequenciaComanda = int(numero(comanda, "COM_SEQUENCIA"));
  sale.NumeroComanda = texto(comanda, "COM_COMANDA");
  // Built from the row that was found, not from the typed text. The same map serves the item
  // query, the test for open items and both updates, so all of them address the same opening.
  const QVariantMap chaveItens{{"EMPRESA", empresa},
                               {"TIPOCOMANDA", sale.TipoComandaVenda},
                               {"COMANDA", sale.NumeroComanda},
                               {"SEQUENCIA", sale.SequenciaComanda}};
  const std::vector<Row> itensComanda = db().select(
      QStringLiteral("SELECT * FROM COMANDAI WHERE COMI_EMPRESA = :EMPRESA AND COMI_TIPOCOMANDA = :TIPOCOMANDA AND "
                     "COMI_COMANDA = :COMANDA AND COMI_SEQUENCIA = :SEQUENCIA ORDER BY COMI_SEQUENCIAITEM"),
      chaveItens);
  if (itensComanda.empty()) recusa(QStringLiteral("A comanda não possui produtos, não será possível importá-la!"));
  if (sale.TipoComandaVenda.isEmpty())
    recusa(QStringLiteral("Não foi possível identificar o tipo da Comanda! Verifique!"));
  const auto tipo = db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM TIPOCOMANDA WHERE TCOM_CODIGO = :C"),
                                     {{"C", sale.TipoComandaVenda}});
  sale.DescricaoTipoComanda = tipo ? texto(*tipo, "TCOM_DESCRICAO") : QString();

  // The salesperson of the tab.
  const QString vendedor = texto(comanda, "COM_REPRESENTANTE");
  // A tab without a salesperson leaves panels 3 and 4 as they are. A code that is not in REPRESE
  // is still shown, with an empty name.
  if (!vendedor.isEmpty()) {
    const auto rep = db().selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                                      {{"C", vendedor}});
    setPanel(3, vendedor);
    setPanel(4, rep ? texto(*rep, "REP_NOME") : QString());
  }
  // Only the first tab of a sale sets the customer; a further tab added to a sale with items
  // leaves it alone.
  if (!temItens) ClienteDaComanda(texto(comanda, "COM_CLIENTE"));

  // The service charge of the tab type, the delivery fee and the couvert go into the sale's surcharge.
  const double taxaServico = tipo ? numero(*tipo, "TCOM_TAXASERV") : 0;
  // The percentage applies to the items, not to the fixed fees. With items of 200.00, a rate of
  // 10, delivery 5.00 and couvert 8.00, the surcharge is 13.00 + 20.00 = 33.00.
  const double fixos = numero(comanda, "COM_TAXAENTREGA") + numero(comanda, "COM_COUVER");
  double acrescimo = fixos;
  if (taxaServico > 0) {
    double soma = 0;
    for (const Row& i : itensComanda) soma += numero(i, "COMI_TOTAL");
    acrescimo += soma * taxaServico / 100;
  }
  // Added to what the field already holds, so several tabs in one sale accumulate: 7.00 there and
  // 33.00 from this tab give 40.00.
  if (acrescimo != 0) defineCampo(VPedv_PorDesconto, valorCampo(VPedv_PorDesconto) + acrescimo);

  // The items, each through the ordinary item recording.
  sale.ItensComandaImportados = 0;
  for (const Row& i : itensComanda) {
    ++sale.ItensComandaImportados;
    if (sale.ModoImportacaoComanda == u"P" && !(texto(i, "COMI_STATUS") == u"A" && texto(i, "COMI_FLAG") == u"X"))
      continue;
    VendeItemComanda(i);
  }

  // A tab whose every item was taken is closed and noted in the sale's audit.
  const bool todosFechados =
      db().select(QStringLiteral("SELECT COMI_STATUS FROM COMANDAI WHERE COMI_EMPRESA = :EMPRESA "
                                 "AND COMI_TIPOCOMANDA = :TIPOCOMANDA AND COMI_COMANDA = :COMANDA "
                                 "AND COMI_SEQUENCIA = :SEQUENCIA AND (COMI_STATUS IS NULL OR "
                                 "COMI_STATUS <> 'F')"),
                  chaveItens)
          .empty();
  // The query looks for rows that are not closed, so an empty result means all are. NULL has its
  // own test because in SQL a comparison of NULL with 'F' is not true, and such an item would go
  // unnoticed.
  if (todosFechados) {
    auto com = [&](const QVariantMap& mais) {
      QVariantMap m = chaveItens;
      m.insert(mais);
      return m;
    };
    // Both updates stand or fall together. Status and closing time are written only when parameter
    // 4.18.177 is "Não"; the order number is written either way, but only where none is recorded,
    // so a tab already tied to an order keeps it.
    db().transaction([&] {
      if (::funcoes::ParametroIgual(QStringLiteral("4.18.177"), QStringLiteral("Não")))
        db().exec(QStringLiteral("UPDATE COMANDA SET COM_STATUS = 'F', COM_HORAFECHAMENTO = :H WHERE COM_EMPRESA = "
                                 ":EMPRESA AND COM_TIPOCOMANDA = :TIPOCOMANDA AND COM_COMANDA = :COMANDA AND "
                                 "COM_SEQUENCIA = :SEQUENCIA"),
                  com({{"H", vd::clock().now().time()}}));
      db().exec(QStringLiteral("UPDATE COMANDA SET COM_PEDIDO = :P WHERE COM_EMPRESA = :EMPRESA AND COM_TIPOCOMANDA = "
                               ":TIPOCOMANDA AND COM_COMANDA = :COMANDA AND COM_SEQUENCIA = :SEQUENCIA AND "
                               "(COM_PEDIDO IS NULL OR COM_PEDIDO = '')"),
                com({{"P", sale.NumeroPedido}}));
    });
    const auto rep = db().selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                                      {{"C", vendedor}});
    if (gravacao)
      gravacao->LogOperacao(
          *this, sale.NumeroPedido, QString::number(sale.SequenciaComanda),
          QStringLiteral("Finalização da COMANDA : ") + sale.NumeroComanda + QStringLiteral(" /  SEQ.: ") +
              QString::number(sale.SequenciaComanda) + QStringLiteral(" / TIPO: ") + sale.TipoComandaVenda +
              QStringLiteral(" - ") + sale.DescricaoTipoComanda + QStringLiteral(" / REP.: ") + vendedor +
              QStringLiteral(" - ") + (rep ? texto(*rep, "REP_NOME") : QString()) +
              QStringLiteral(". Para geração do PEDIDO ") + sale.NumeroPedido + QStringLiteral(" no Balcão  "),
          QStringLiteral("Venda Balcão "));
  }

  // The entry fields go back to a fresh item with quantity 1, since the last tab item left its own
  // values in them.
  defineCampo(VPedvi_Qtde, 1);
  defineCampo(VPedvi_ValorUnit, 0);
  defineCampo(VPedvi_ValorTotal, 0);
  VPedvi_Produto->clear();
  sale.ImportandoComanda = false;
  AtualizaTotais();
  VPedvi_Produto->setFocus();
  vd::abortSilently();
}

// Lets the operator pick a tab and leaves its full key for ImportaComanda. Without a pick nothing
// changes. A numeric code is shown without leading zeros ("000042" as "42"), any other as it
// stands.
void TFVendaRiziza::ConsultaComandaBPL() {
  const auto r = ::funcoes::ConsultaComandaBPL();
  if (!r) return;
  sale.ResultadoConsultaComanda = {r->Empresa, r->TipoComanda, r->NumeroComanda, r->Sequencia};
  bool numero = false;
  const int n = r->NumeroComanda.trimmed().toInt(&numero);
  VPedvi_Produto->setText(numero ? QString::number(n) : r->NumeroComanda);
}

// Puts back the header for ordinary entry. Parameter 4.18.036 is compared by its beginning, so
// text after "Sim, default Comanda" makes no difference; any other value means product entry.
void TFVendaRiziza::RestauraCabecalhoPadrao() {
  const bool comanda =
      ::funcoes::LeParametroG(QStringLiteral("4.18.036")).startsWith(QStringLiteral("Sim, default Comanda"));
  if (!comanda) GroupBox2->setTitle(QStringLiteral("&Produtos (ALT+P)"));
  TrataCabecalho(comanda ? QStringLiteral("COMANDA") : QStringLiteral("PRODUTO"));
}

// Makes the tab's customer the customer of the sale, after the checks on registration,
// restriction, credit consultation and grace period, in that order. Each refusal lowers
// ImportandoComanda and aborts, which ends the import before any item is sold.
void TFVendaRiziza::ClienteDaComanda(const QString& codigo) {
  const QString anterior = VPedv_Cliente->text();
  VPedv_Cliente->setText(codigo);
  const auto cliente =
      db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", codigo}});
  auto devolve = [&] {
    VPedv_Cliente->setText(anterior);
    sale.ImportandoComanda = false;
  };
  if (!cliente) {
    ::funcoes::MensagemSistema(QStringLiteral("Cliente de código: ") + codigo +
                               QStringLiteral(" informado na comanda não foi encontrado no cadastro de Clientes. Por "
                                              "favor verifique!"));
    // An unknown customer leaves the field empty, while the later refusals put the previous code
    // back through devolve.
    VPedv_Cliente->clear();
    sale.ImportandoComanda = false;
    vd::abortSilently();
  }
  QString nome = texto(*cliente, "CLI_RAZAO");
  // The parts are joined as "NAME - DEPENDENT(TYPE)", each optional part appearing only when it is
  // filled.
  if (!sale.NomeDependente.trimmed().isEmpty()) nome += QStringLiteral(" - ") + sale.NomeDependente;
  if (!texto(*cliente, "CLI_TIPOCLIENTE").isEmpty()) nome += u'(' + texto(*cliente, "CLI_TIPOCLIENTE") + u')';
  PCliente->setText(nome);
  const QString tipoRestricao = texto(*cliente, "CLI_TIPORESTRICAO");
  // The flag blocks the customer until a supervisor releases him. A restriction text without the
  // flag is just shown, and the import goes on.
  if (verdadeiro(*cliente, "CLI_RESTRICAO")) {
    ::funcoes::MensagemSistema(QStringLiteral("Restrição: ") +
                               (tipoRestricao.isEmpty() ? QStringLiteral("Restrição ao Cliente") : tipoRestricao));
    const auto lib = ::funcoes::PedeSenhaSupervisor(QStringLiteral("4.01.12.013"),
                                                    QStringLiteral("Supervisor - RESTRIÇÃO AO CLIENTE"));
    if (!lib.Liberado) {
      ::funcoes::MensagemSistema(QStringLiteral("Usuário sem Permissão!"));
      devolve();
      VPedvv_Valor->setFocus();
      vd::abortSilently();
    }
  } else if (!tipoRestricao.isEmpty()) {
    ::funcoes::MensagemSistema(QStringLiteral("Restrição: ") + tipoRestricao);
  }
  const double dias = numero(*cliente, "CLI_DIAS");
  const QDate consulta = dataColuna(*cliente, "CLI_CONSERASA");
  const QDate dataVenda = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  // The last valid day still passes: a consultation on 1 March with 30 days holds through 31 March
  // and is refused on 1 April. The sale date counts, not the clock. Zero days or no consultation
  // date skips the check.
  if (dias > 0 && consulta.isValid() && consulta.addDays(qint64(dias)) < dataVenda) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Consulta do Serasa está Vencido,\rFavor Consultar o Cliente e Alterar o Cadastro."));
    devolve();
    vd::abortSilently();
  }
  const auto carencia = ConfereCarencia(*cliente);
  if (!carencia.permitido) {
    ::funcoes::MensagemSistema(QStringLiteral("Usuário sem permissão!"));
    devolve();
    TrataCabecalho(QStringLiteral("CLIENTE"));
    VPedv_Cliente->setFocus();
    vd::abortSilently();
  }
  // Recorded only when the customer got through by a release, with the supervisor who gave it; a
  // customer who needed none leaves no record.
  if (carencia.liberado) RegistraCarenciaLiberada(*this, carencia.supervisor, sale.NumeroPedido, codigo);
}

// Sells one tab item by filling the form's product, quantity and price fields and then running the
// total field's exit handler, the same path a typed item takes. The tab row is marked closed only
// after that.
void TFVendaRiziza::VendeItemComanda(const Row& i) {
  const QString empresa = sessao().Empresa;
  const auto produto =
      db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                       {{"E", empresa}, {"C", texto(i, "COMI_PRODUTO")}});
  if (!produto) RecusaProduto(QStringLiteral("Produto não Cadastrado"), true);
  const QString barraItem = texto(i, "COMI_CODIGOBARRA");
  // The item's own bar code wins when it belongs to a grade, since it tells size and colour apart.
  // Otherwise a weighed product uses the tab's code if there is one, because a label carries the
  // amount, and other products use their registered code.
  const bool grade = !barraItem.isEmpty() && ::funcoes::ConsultaProdutoGrade({}, barraItem).has_value();
  QString barra;
  if (grade)
    barra = barraItem;
  else if (!verdadeiro(*produto, "PRO_PESAVEL"))
    barra = texto(*produto, "PRO_CODIGOBARRA");
  else
    barra = barraItem.isEmpty() ? texto(*produto, "PRO_CODIGOBARRA") : barraItem;
  const bool etiqueta = barra.startsWith(u'2') && barra.size() >= 13;
  // For a label the search code is the four digits after the leading 2, without zeros:
  // "2012300012345" gives "0123" and so "123".
  item.CodigoBusca = etiqueta ? QString::number(barra.mid(1, 4).toInt()) : barra;
  item.Produto = *produto;
  item.PrecoPromocional = false;
  VPedvi_Produto->setText(barra);
  PProduto->setText(texto(*produto, "PRO_DESCRICAO").toUpper());

  const double qtde = numero(i, "COMI_QTDE");
  // A pre-sale finalised at its instalment prices is sold at them.
  double unit = numero(
      i, sale.PreVendaPrazo && texto(i, "COMI_TIPOCOMANDA") == u"99" ? "COMI_VLRUNITPRAZO" : "COMI_VLRUNITVISTA");
  const QString tipoPreco = texto(i, "COMI_TIPOPRECO");
  const auto indice =
      tipoPreco.isEmpty() || !db().tableExists(QStringLiteral("TPRECOS"))
          ? std::nullopt
          : db().selectFirst(QStringLiteral("PRE_INDICE"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"),
                             {{"D", tipoPreco}});
  // The tab's price is multiplied by the index of its price type, then formatted and read back so
  // that it has the decimals of the unit price mask. At 10.00 and an index of 1.05 it becomes
  // 10.50. The registered price steps in only when there is no index and the tab's price is zero.
  if (indice)
    unit =
        vd::strToFloat(vd::formatFloat(ws.MascaraValorUnitario, numero(*indice, "PRE_INDICE") * unit)).value_or(unit);
  else if (unit == 0)
    unit = numero(*produto, "PRO_VALORVISTA");
  double total = qtde * unit;
  // Rounding under parameter 4.18.114 takes precedence, even for a label. With neither case the
  // plain product of quantity and price stands.
  if (::funcoes::ParametroIgual(QStringLiteral("4.18.114"), QStringLiteral("Sim")))
    total = Arredonda(total, 2);
  else if (etiqueta)
    total = ::funcoes::ValorEtiquetaBalanca(barra, unit, qtde);
  {
    // Holds back the unit price field's signals until the block ends, so that setting it does not
    // start a recalculation over the total worked out above. The other two fields still send
    // theirs.
    const QSignalBlocker semRecalculo(VPedvi_ValorUnit);
    defineCampo(VPedvi_Qtde, qtde);
    defineCampo(VPedvi_ValorUnit, unit);
    defineCampo(VPedvi_ValorTotal, total);
  }
  // The item sequence is part of the key because the same product may be on the tab more than
  // once.
  const QVariantMap chave{{"E", i.value("COMI_EMPRESA")}, {"T", i.value("COMI_TIPOCOMANDA")},
                          {"C", i.value("COMI_COMANDA")}, {"S", i.value("COMI_SEQUENCIA")},
                          {"P", i.value("COMI_PRODUTO")}, {"I", i.value("COMI_SEQUENCIAITEM")}};
  const QString ondeItem = QStringLiteral(
      " WHERE COMI_EMPRESA = :E AND COMI_TIPOCOMANDA = :T AND COMI_COMANDA = :C AND COMI_SEQUENCIA = :S AND "
      "COMI_PRODUTO = :P AND COMI_SEQUENCIAITEM = :I");
  db().exec(QStringLiteral("UPDATE COMANDAI SET COMI_PROMOCAO = 'False'") + ondeItem, chave);
  {
    // The recording takes the ingredients the tab kept in this item; the next item is no tab item.
    struct ItemDaComanda {
      QVariantMap& item;
      // Clears the tab item when the block is left, also when the recording aborts by an
      // exception. Otherwise the next item typed by hand would be taken for this one.
      ~ItemDaComanda() { item.clear(); }
    } daComanda{item.ItemComanda = i};
    // If this aborts, the update that closes the row is not reached: the item stays open on the
    // tab, and so does the tab.
    VPedvi_ValorTotalExit();
  }
  const QString observacao = texto(i, "COMI_OBSERVACAO");
  // The note is copied only when the recording left the sequence of the order line it wrote, since
  // the update finds its row by that number.
  if (!observacao.isEmpty() && item.SequenciaGravada > 0)
    db().exec(QStringLiteral("UPDATE PEDIVEI SET PEDVI_OBS = :O WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N AND "
                             "PEDVI_SEQUENCIA = :S"),
              {{"O", observacao}, {"E", empresa}, {"N", sale.NumeroPedido}, {"S", item.SequenciaGravada}});
  // This status is what ImportaComanda looks for afterwards when it decides whether the whole tab
  // can be closed.
  db().exec(QStringLiteral("UPDATE COMANDAI SET COMI_FLAG = '', COMI_STATUS = 'F'") + ondeItem, chave);
}

}  // namespace riziza
