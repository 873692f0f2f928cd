// Activation of the sale form: unit-price settings, mini keyboard, printer checks and the logins.
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTimer>

#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/serialport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/modalresult.h"
#include "riziza/caixa.h"
#include "riziza/ecf_p.h"
#include "riziza/entradab.h"
#include "riziza/entradapersonalizada.h"
#include "riziza/painelaviso.h"
#include "riziza/savedlogin.h"
#include "riziza/vendariziza.h"
#include "riziza/versao.h"
#include "shared/acesso.h"
#include "shared/comuns.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

// Runs again whenever the form becomes active, including after a message box closes, so the steps
// outside the PrimeiraAtivacao block must bear repeating. Without a connection nothing below is
// touched. The cached parameters are dropped before the first one is read, so a setting changed
// since the last activation takes effect now.
void TFVendaRiziza::FormActivate() {
  if (!Conexao) return;
  item.DescontoItem = 0;
  ::funcoes::EsqueceParametros();
  esqueceClienteDaVenda();
  auto inf = linhaParametros("INF_CLIENTE");
  // A missing INF_CLIENTE row gives 2 decimal places. A column that is not a number converts to 0,
  // which the range tests below also turn into 2.
  const int casas = inf ? inf->value(QStringLiteral("MASCVALORPRO")).toInt() : 2;
  static const char* mascaras[] = {"0.00", "0.0", "0.00", "0.000", "0.0000", "0.00000"};
  // The number of places is the index into the masks: 3 picks "0.000", while 0 or 7 is out of
  // range and falls back to "0.00". The range test must stay in front of the array access, and the
  // property set on the unit price field has to follow the same rule so that mask and field agree.
  ws.MascaraValorUnitario = QString::fromLatin1(casas >= 1 && casas <= 5 ? mascaras[casas] : "0.00");
  VPedvi_ValorUnit->setProperty(kCasasDecimais, casas >= 1 && casas <= 5 ? casas : 2);

  if (estacao().MiniTeclado) CarregaMiniTeclado();

  if (login.PrimeiraAtivacao) {
    // Cleared before the login starts, because closing a login window or message box can activate
    // the form again, and a flag still set would start a second login inside the first.
    login.PrimeiraAtivacao = false;
    if (inf) VPedv_Cliente->setText(asText(inf->value(QStringLiteral("CLIENTEVISTA"))));
    // The login without a password needs both the parameter at "Não" and a saved login file in the
    // program folder. In other cases the login window opens.
    const bool semSenha = ::funcoes::LeParametroG(QStringLiteral("4.18.126")) == u"Não";
    if (semSenha && SavedLoginFile(vd::programFolder()).exists()) {
      RizizaSemSenha();
    } else {
      ChamaTelaEntrada();
    }
    // The login can end with the form told to terminate. Leaving here skips the focus change, the
    // printer check and the resuming of an interrupted sale.
    if (terminar_) return;
    // ChamaTelaEntrada does not start the rest timer itself, so an entry that fell back to the
    // login window gets it here. When RizizaSemSenha went through to its end the timer is already
    // running and is simply started over.
    if (semSenha && ::funcoes::LeParametroG(QStringLiteral("4.18.124")) == u"Sim") reiniciaDescanso();
    // The customer field takes the focus once the activation has finished: that starts a new sale.
    QTimer::singleShot(0, VPedv_Cliente, [this] {
      activateWindow();
      VPedv_Cliente->setFocus(Qt::OtherFocusReason);
      VPedv_Cliente->selectAll();
    });
    // RizizaSemSenha changes the logged user without working out this flag, so it is computed here
    // for both ways of logging in. The sale date that follows is parsed from panel 6, which must
    // therefore hold dd/MM/yyyy.
    sessao().TemProdutoUsuario = ::funcoes::ExisteProdutoUsuario(sessao().UsuarioLogado);
    ::funcoes::contexto().DataVenda = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  }

  setPanel(1, sessao().Caixa);

  ws.PortaImpressoraTexto.clear();
  // The text printer's port is worked out afresh at each activation. If the file cannot be opened,
  // the port stays empty and the LPT1 default below applies.
  QFile conflpt(vd::programFile(QStringLiteral("CONFLPT.TXT")));
  if (conflpt.open(QIODevice::ReadOnly)) {
    for (QString line : vd::cp1252::decode(conflpt.readAll()).split(u'\n')) {
      line = line.trimmed();
      // PORTABEMATECH= ends the search, so a PORTA= line placed after it has no effect.
      if (line.startsWith(QLatin1String("PORTABEMATECH="))) break;
      // "PORTA=COM2" yields "COM2", since the prefix is six characters long. The comparison is
      // case-sensitive, and when several such lines come before the end of the search the last one
      // wins.
      if (line.startsWith(QLatin1String("PORTA="))) ws.PortaImpressoraTexto = line.mid(6).trimmed();
    }
  }
  if (ws.PortaImpressoraTexto.isEmpty()) ws.PortaImpressoraTexto = QStringLiteral("LPT1");
  // A serial text printer is set up now (9600 8N1) for the printouts that later write to it as a file.
  if (ws.PortaImpressoraTexto.startsWith(QLatin1String("COM"))) vd::devices::testSerialPort(ws.PortaImpressoraTexto);

  if (estacao().ImpressoraConectada) verificaImpressora();
  // Comes last, so that an interrupted sale is taken up again after the login, the cash register
  // panel and the printer check are done.
  if (gravacao) gravacao->RetomaVendaInterrompida(*this);
}

// Picks the check by the exact text of the printer model; a model without a branch, EPSON among
// them, is not checked here. Problems are shown to the operator and not returned, so FormActivate
// goes on to resume an interrupted sale even after a failure.
void TFVendaRiziza::verificaImpressora() {
  const QString titulo = QStringLiteral("VENDRINO - Venda Balcão");
  auto erro = [&](const QString& texto) {
    // Input is released before the box opens, because the operator has to be able to answer it.
    vd::inputGate().unblock();
    vd::messageBox(texto, titulo, vd::BoxIcon::Error);
  };
  const QString& m = estacao().ModeloImpressora;
  const QString falhaEstado = QStringLiteral("Falha ao obter estado interno da impressora");
  if (m == u"DATAREGIS") {
    vd::inputGate().unblock();
    auto& dr = *devices.dataregis;
    // TrataRetornoDataRegis shows the specific reason and hands the same code back, so a failure
    // within its range produces that box first and this general one after it. Returning through
    // erro also leaves the method, so the status is not read from a port that did not open.
    if (TrataRetornoDataRegis(dr.IF_Abre_Serial(estacao().PortaImpressora)) < 0) return erro(falhaEstado);
    QString status;
    // One box per failure: a status that cannot be read is not reported a second time as blank.
    if (TrataRetornoDataRegis(dr.IF_Le_Status(status)) < 0 || status.trimmed().isEmpty()) return erro(falhaEstado);
    // The coupon messages are sent to the printer only when its status begins with L. Other
    // non-blank statuses end the check quietly and leave the MensagemCupom fields as they were.
    if (status.startsWith(u'L')) {
      auto inf = linhaParametros("INF_CLIENTE");
      const QString mensagem = inf ? asText(inf->value(QStringLiteral("MENSAGEM"))) : QString();
      QString* linhas[] = {&dev.MensagemCupom1, &dev.MensagemCupom2, &dev.MensagemCupom3, &dev.MensagemCupom4};
      // The customer's message is cut into four pieces of 40 characters; whatever lies beyond 160
      // is dropped. A message of 50 characters fills the first line, puts 10 characters on the
      // second and leaves the last two empty.
      for (int i = 0; i < 4; ++i) {
        *linhas[i] = mensagem.mid(i * 40, 40);
        // An empty piece becomes one space, so the printer still receives a line for that
        // position.
        if (linhas[i]->trimmed().isEmpty()) *linhas[i] = QStringLiteral(" ");
      }
      // Built after the loop above because the pairs copy the texts. Six lines are sent: four
      // marked S with the message and two marked N with a space.
      const std::pair<QString, QString> promo[] = {
          {QStringLiteral("S"), dev.MensagemCupom1},  {QStringLiteral("S"), dev.MensagemCupom2},
          {QStringLiteral("S"), dev.MensagemCupom3},  {QStringLiteral("S"), dev.MensagemCupom4},
          {QStringLiteral("N"), QStringLiteral(" ")}, {QStringLiteral("N"), QStringLiteral(" ")}};
      // The first line refused stops the sending; lines already accepted stay programmed.
      for (const auto& [imprime, linha] : promo) {
        if (dr.IF_Prog_Promo(imprime, linha) < 0) return erro(falhaEstado);
      }
    }
  } else if (m == u"SWEDA") {
    // While a card payment is being finished the port is left as it is, since closing and
    // reopening it would cut into that exchange. The buffer below is refilled with blanks in
    // either case.
    if (!dev.FinalizandoTEFSweda) {
      auto& sw = *devices.sweda;
      // The port number is the character after "COM", so "COM3" gives 3. It is kept as text as
      // well for the error message.
      const QString numero = estacao().PortaImpressora.mid(3, 1);
      const int porta = numero.toInt();
      // The port is closed first because an earlier activation may have left it open; the
      // two-second pause separates closing from opening. Dropping either step changes what
      // AbrePorta finds.
      sw.FechaPorta(porta);
      vd::sleeper().sleepMs(2000);
      // While the card manager holds the port the failure is expected and not reported.
      if (!sw.AbrePorta(porta, 5) && !estacao().TEFConectado) {
        vd::inputGate().unblock();
        vd::messageBox(QStringLiteral("Não foi possivel abrir a porta da ECG na COM") + numero,
                       vd::defaultTitle(vd::MsgDlgType::Error), vd::BoxIcon::Error);
      }
    }
    dev.BufferSweda = QString(513, u' ');
  } else if (m == u"DATAREGIS MFD" || m == u"TERMOPRINTER") {
    auto& g = *devices.dllg2;
    // The value returned has two meanings: a negative number is a failure, anything else is the
    // channel that the later calls need. The driver is started and ended within this check, so no
    // channel stays open after it.
    dev.CanalDLLG2 = g.DLLG2_IniciaDriver(estacao().PortaImpressora);
    dev.RetornoDLLG2 = g.DLLG2_DefineTimeout(dev.CanalDLLG2, estacao().TimeOutDataregis);
    if (dev.CanalDLLG2 < 0) {
      erro(QStringLiteral("Erro ao iniciar driver de comunicação"));
      pnlAguarde->hide();
    }
    g.DLLG2_SetaArquivoLog(vd::programFile(QStringLiteral("LogECFQuick.txt")));
    // A driver that never started has no channel to close.
    if (dev.CanalDLLG2 >= 0) {
      dev.RetornoDLLG2 = g.DLLG2_EncerraDriver(dev.CanalDLLG2);
      if (dev.RetornoDLLG2 < 0) erro(QStringLiteral("Erro ao encerrar conexão com canal informado"));
    }
  } else if (m == u"URANO 2EFC") {
    // The failure names what the library answered.
    auto falhaUrano = [&](int codigo) {
      // TextoRetornoUrano may have no text for a code. The general message then stands alone,
      // without a dangling colon.
      const QString texto = ecf::TextoRetornoUrano(codigo);
      erro(texto.isEmpty() ? falhaEstado : falhaEstado + QStringLiteral(": ") + texto);
    };
    // The printer's library itself: its state is the printer's, never a fixed healthy answer.
    auto& urano = *devices.urano;
    dev.RetornoUrano = urano.InicializaDLL(estacao().PortaImpressora);
    // Both 0 and 33 pass without a message, but the state is read only after 0.
    if (dev.RetornoUrano != 0 && dev.RetornoUrano != 33) falhaUrano(dev.RetornoUrano);
    if (dev.RetornoUrano == 0) {
      dev.RetornoUrano = urano.EstadoImpressora();
      const int r = dev.RetornoUrano;
      // 124 gets its own message. The codes 0, 50, 117 to 121 and 125 to 127 are accepted
      // silently, and the rest are reported: 119 passes, 122 goes to falhaUrano.
      if (r == 124) {
        erro(QStringLiteral("O dia fiscal da impressora ja foi finalizado!"));
      } else if (!(r == 0 || r == 50 || (r >= 117 && r <= 121) || (r >= 125 && r <= 127))) {
        falhaUrano(r);
      }
    }
    // A library that cannot be finished is reported as well.
    const int fim = urano.FinalizaDLL();
    // The closing result is kept out of dev.RetornoUrano, which still holds the code from the
    // start or from the state query. It is shown only when there is a text for it.
    if (fim != 0 && fim != 33) {
      const QString texto = ecf::TextoRetornoUrano(fim);
      if (!texto.isEmpty()) erro(texto);
    }
  } else if (m == u"DIGIARTE") {
    PainelAviso aviso(PMensagem, QStringLiteral("Aguarde... Abrindo IF..."));
    // The printer's own library opens its port: a printer that does not answer fails here.
    if (devices.digiarte->OpenCif() != 0) erro(QStringLiteral("Erro na abertura da Porta."));
    // A new sale is prepared only when none is under way: a message box in the middle of a sale activates the
    // form again and must not wipe the sale, nor the customer the operator chose before the first item.
    if (sale.NumeroPedido.trimmed().isEmpty() && VPedv_Cliente->isVisibleTo(this)) VPedv_ClienteEnter();
  } else if (m == u"DARUMA") {
    // Only 0 is treated as a failure; other return values pass without a message.
    if (devices.daruma->Daruma_FI_VerificaImpressoraLigada() == 0) {
      erro(QStringLiteral("A impressora não está conectada ao computador ou está desligada!"));
    }
  } else if (m == u"ELGIN") {
    // 1 means the check passed. The listed codes have their own messages, and a code outside the
    // list raises no box, though it remains in dev.RetornoElgin for later use.
    dev.RetornoElgin = devices.elgin->Elgin_VerificaImpressoraLigada();
    switch (dev.RetornoElgin) {
      case 1:
        break;
      case 0:
        erro(QStringLiteral("Erro ao executar função de verificação do estado da impressora!"));
        break;
      case -4:
        erro(QStringLiteral(
            "O arquivo de inicialização Elgin.ini não foi encontrado no diretório de sistema do Windows!"));
        break;
      case -5:
        erro(QStringLiteral("Erro ao abrir a porta de comunicação!"));
        break;
      case -6:
        erro(QStringLiteral("Impressora desligada ou cabo de comunicação desconectado!"));
        break;
      case -50:
        erro(QStringLiteral("Número de série inválido!"));
        break;
      default:
        break;
    }
  }
}

// Filters the result of a DataRegis call: it explains the errors from -1 to -5 to the operator and
// returns the code unchanged, so callers can wrap a call in it and still test the sign.
int TFVendaRiziza::TrataRetornoDataRegis(int resultado) {
  // Both tables are built once, on the first call. A key that is not found gives an empty text,
  // which later means no box. Upper and lower case are different keys in the status table: P is
  // the end of the paper, p a failure of the print mechanism.
  static const QHash<int, QString> porResultado{
      {-1, QStringLiteral("Não recebeu resposta ao comando enviado ou recebeu resposta errada ou mal formada.")},
      {-2, QStringLiteral("Ocorreu erro ao tentar enviar o comando.")},
      {-4, QStringLiteral("Comando não implementado para a versão ou faltou dados ao comando.")},
      {-5, QStringLiteral("Ocorreu erro no recebimento de dados ou resposta ao comando.")}};
  // -3: the printer refused the command; the fifth character of its status says why.
  static const QHash<QChar, QString> porStatus{
      {u'A', QStringLiteral("Memória fiscal trocada")},
      {u'B',
       QStringLiteral("Buffer de impressão cheio. Aguardar a impressão dos dados ou verificar o estado das bobinas "
                      "de papel (possível fim de bobina)")},
      {u'C', QStringLiteral("Comando não executado - COM/SEM técnico. Tentativa de executar um comando não definido")},
      {u'D', QStringLiteral("Desconto acima do total")},
      {u'E', QStringLiteral("Eprom Fiscal Desconectada")},
      {u'F',
       QStringLiteral("Erro nas variáveis Fiscais -  ERRO FISCAL! Encontrado valor inválido em uma variável fiscal "
                      "(check-sum inválido)")},
      {u'G', QStringLiteral("Sem CGC/IE/CCM")},
      {u'H', QStringLiteral("Quantidade ou número de relatório gerencial inválido")},
      {u'I', QStringLiteral("Comando Inválido! Tentativa de execução de comando não reconhecido")},
      {u'J',
       QStringLiteral("Venda sujeita ao ICMS sem inscrição estadual\rNecessário programar a Inscrição Estadual para "
                      "poder efetuar uma venda sujeita ao ICMS")},
      {u'M', QStringLiteral("MF sem logotipo")},
      {u'N', QStringLiteral("Estado inválido! Tentativa de executar comando inválido para o estado de operação")},
      {u'P', QStringLiteral("Fim de Papel")},
      {u'R', QStringLiteral("Necessário executar uma Redução Z")},
      {u'S', QStringLiteral("Venda sujeita ao ISSQN sem haver Inscrição Municipal!\rNecessário programar a Inscrição "
                            "Municipal para poder efetuar uma venda sujeita ao ISSQN")},
      {u'T', QStringLiteral("Número ou índice de tributo errado\rProgramação de número de tributos acima do limite ou "
                            "tributo inexistente")},
      {u'U', QStringLiteral("Unidade de medida inválida")},
      {u'V',
       QStringLiteral("Valor total do ítem maior que o permitido\rO resultado da quantidade vezes o preço unitário "
                      "ultrapassou 10 dígitos.")},
      {u'X', QStringLiteral("Falta leitura X de abertura do caixa")},
      {u'Y', QStringLiteral("Tentativa de Reducão Z com data anterior a última já gravada")},
      {u'Z', QStringLiteral("Redução Z já realizada hoje!")},
      {u'a', QStringLiteral("Sem número de fabricação")},
      {u'b', QStringLiteral("Item não encontrado para cancelamento! Descrição do item está errada ou o item já não se "
                            "encontra na lista dos 100 ítens que podem ser cancelados")},
      {u'c', QStringLiteral("Cancelamento acima do limite! Valor do pedido de cancelamento acima do vendido")},
      {u'd', QStringLiteral("Data Inválida! Tentativa de alterar para uma data não permitida")},
      {u'e', QStringLiteral("Versão incorreta do software básico")},
      {u'f', QStringLiteral("Sem Cliche")},
      {u'g', QStringLiteral("Quantidade ou número de comprovantes inválido")},
      {u'h', QStringLiteral("Esgotamento do número de vias para o vinculado")},
      {u'i', QStringLiteral("Dados do Comando Inválidos! Campo de dados com valores inválidos")},
      {u'm', QStringLiteral("Erro de gravação na MF")},
      {u'n', QStringLiteral("Número de finalizadora inválido")},
      {u'p', QStringLiteral("Falha na impressora (mecanismo impossibilitado de imprimir)")},
      {u's', QStringLiteral("Desconto em subtotal com venda sujeita ao ICMS e ISSQN não permitido")},
      {u't', QStringLiteral("Encontrado a palavra \"TOTAL\" e/ou suas variantes")},
      {u'v', QStringLiteral("Tentativa de cancelamento de cupom totalizado em zero")},
      {u'w', QStringLiteral("Valor total do item de venda igual a zero")},
      {u'y', QStringLiteral("Tentativa de ajustar relógio para Data / Hora anterior a última redução Z gravada")},
      {u'z',
       QStringLiteral("Esgotamento da Memória Fiscal!\rEsgotada a capacidade de gravação de dados na MF (necessário "
                      "troca)")}};
  // Codes outside -5 to -1 go straight back, leaving the waiting panel and the input gate
  // untouched.
  if (resultado > -1 || resultado < -5) return resultado;
  QString texto = porResultado.value(resultado);
  if (resultado == -3) {
    QString status;
    // Calls the library directly, not through this method, because a status query that was itself
    // refused with -3 would otherwise call back into here again and again.
    devices.dataregis->IF_Le_Status(status);
    // The size test guards the access to index 4. A shorter status, or a letter not in the table,
    // leaves the text empty and no box appears.
    texto = status.size() >= 5 ? porStatus.value(status.at(4)) : QString();
  }
  if (!texto.isEmpty()) {
    vd::inputGate().unblock();
    vd::messageBox(texto, QStringLiteral("Erro Dataregis"), vd::BoxIcon::Error);
  }
  // Hidden for every code in the error range, even when there was no text to show, so the waiting
  // panel does not stay up after a failed command.
  pnlAguarde->hide();
  return resultado;
}

// Sends the operator's name to the printer and leaves the port closed. A port that was already
// open is used as it is, but it too is closed at the end, so callers must not count on it staying
// open.
void TFVendaRiziza::operadorEpson(const QString& nome) {
  auto& ep = *devices.epson;
  int r = ep.EPSON_Serial_Obter_Estado_Com();
  if (r == 0) {  // closed: open it for the operator call
    ep.EPSON_Serial_Abrir_PortaEx();
    // The state is read again rather than trusting the opening call; if it is still 0 the operator
    // command is skipped.
    r = ep.EPSON_Serial_Obter_Estado_Com();
  }
  if (r != 0) {
    r = ep.EPSON_Config_Operador(nome);
    if (r != 0 && ep.EPSON_Serial_Obter_Estado_Com() != 0) ep.EPSON_Serial_Fechar_Porta();
  }
  // The state is asked once more so that the port is closed after a successful command too, and is
  // not closed twice after a failed one.
  if (ep.EPSON_Serial_Obter_Estado_Com() != 0) ep.EPSON_Serial_Fechar_Porta();
  dev.RetornoEpson = r;
}

// Starts the rest countdown afresh. Timer6Timer is called directly as well, so its first pass
// happens now and not after the timer's first interval; the flag has to be cleared before that
// pass.
void TFVendaRiziza::reiniciaDescanso() {
  login.ContandoDescanso = false;
  Timer6->start();
  Timer6Timer();
}

// Opens one of two login windows, chosen by a parameter, and returns when it is done. If
// mostraLogin or mostraLoginPersonalizado is set, it receives the prepared window in place of the
// usual modal run.
void TFVendaRiziza::ChamaTelaEntrada() {
  vd::inputGate().unblock();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.433")) == u"PERSONALIZADA") {
    TFEntradaPersonalizada entrada(*this);
    if (mostraLoginPersonalizado) {
      entrada.prepara();
      mostraLoginPersonalizado(entrada);
    } else {
      entrada.FormShow();
      // exec blocks, so FormActivate is queued beforehand and runs once the window's event loop
      // starts. The window is the timer's context, which cancels the call if the window is gone by
      // then.
      QTimer::singleShot(0, &entrada, [&entrada] { vd::runGuarded([&entrada] { entrada.FormActivate(); }); });
      entrada.exec();
    }
    vd::inputGate().unblock();
    // The login can change the logged user, so the flag that depends on the user is computed again
    // before returning.
    sessao().TemProdutoUsuario = ::funcoes::ExisteProdutoUsuario(sessao().UsuarioLogado);
    return;
  }
  TFEntradaB entrada(*this);
  if (mostraLogin) {
    entrada.prepara();
    mostraLogin(entrada);
  } else {
    entrada.FormShow();
    QTimer::singleShot(0, &entrada, [&entrada] { vd::runGuarded([&entrada] { entrada.FormActivate(); }); });
    entrada.exec();
  }
  vd::inputGate().unblock();
  sessao().TemProdutoUsuario = ::funcoes::ExisteProdutoUsuario(sessao().UsuarioLogado);
}

// Logs in from the saved file by checking, in order, the user, the permission, the seller and the
// company's latest cash opening. A check that fails hands over to ChamaTelaEntrada and returns.
// The user, register and company reach the session only at the end, so a refused attempt leaves no
// half-made login.
void TFVendaRiziza::RizizaSemSenha() {
  Database& d = db();
  const QString titulo = QStringLiteral("VENDRINO - Venda Balcão");
  GravaVersoes(d, 11);
  screen.Caption = CaptionVersao(d);
  atualizaTela();

  SavedLoginFile arquivo(vd::programFolder());
  auto salvo = arquivo.read();
  if (!salvo) return;

  // ConfereUsuario supplies the stored value and the callback lets SavedLoginFile compare it with
  // the saved login, so the way the two are matched stays in that class.
  const auto usuario = ::funcoes::ConfereUsuario(
      salvo->usuario, [&](const QString& armazenada) { return arquivo.confere(*salvo, armazenada); });
  if (!usuario.confere()) {
    ::funcoes::MensagemSistema(usuario.mensagem());
    ChamaTelaEntrada();
    return;
  }
  QString empresa = sessao().Empresa;
  // A company already in the session is confirmed in EMPRESA and becomes empty if it is not there;
  // it is not replaced by another. With a blank session the lowest code is taken: from 01 and 02
  // it is 01.
  if (!empresa.trimmed().isEmpty()) {
    auto emp = d.selectFirst(QStringLiteral("EMP_CODIGO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                             {{QStringLiteral("E"), empresa}});
    empresa = emp ? asText(emp->value(QStringLiteral("EMP_CODIGO"))) : QString();
  } else if (auto emp =
                 d.selectFirst(QStringLiteral("EMP_CODIGO"), QStringLiteral("FROM EMPRESA ORDER BY EMP_CODIGO"))) {
    empresa = asText(emp->value(QStringLiteral("EMP_CODIGO")));
  }
  // Read once, so that the date on the panel and the date compared with the cash opening cannot
  // differ around midnight.
  const QDate hoje = vd::clock().now().date();
  setPanel(6, hoje.toString(QStringLiteral("dd/MM/yyyy")));

  if (!::funcoes::TemPermissao(usuario.usuario, QStringLiteral("4.19"))) {
    ::funcoes::MensagemSistema(QStringLiteral("Operação Bloqueada."));
    ChamaTelaEntrada();
    return;
  }
  auto rep = d.selectFirst(QStringLiteral("REP_NOME"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                           {{QStringLiteral("C"), salvo->representante}});
  if (!rep) {
    ::funcoes::MensagemSistema(QStringLiteral("Vendedor não Cadastrado,\rFavor informar um já Cadastrado."));
    ChamaTelaEntrada();
    return;
  }
  auto abertura = ultimaAbertura(d, QStringLiteral("CXLA_EMPRESA = :E"), {{QStringLiteral("E"), empresa}});
  // Without a cash opening for the company the login window appears with no message before it.
  if (!abertura) {
    ChamaTelaEntrada();
    return;
  }
  // An opening from another day is refused only while it is still open. One that was closed,
  // whatever its date, is reported by the next check as closed.
  if (!abertura->fechado && abertura->data != hoje) {
    ::funcoes::MensagemRiziza(QStringLiteral("Caixa aberto não se refere à data atual"), QStringLiteral("E"));
    ChamaTelaEntrada();
    return;
  }
  if (abertura->fechado) {
    ::funcoes::MensagemRiziza(QStringLiteral("O Caixa ") + abertura->caixa.mid(1, 2) + QStringLiteral("  foi fechado."),
                              QStringLiteral("E"));
    ChamaTelaEntrada();
    return;
  }
  // Every check passed: only now the session and the status bar take the saved operator.
  sessao().UsuarioLogado = usuario.usuario;
  const QString nome = asText(rep->value(QStringLiteral("REP_NOME")));
  setPanel(3, salvo->representante);
  setPanel(4, nome);
  setPanel(1, abertura->caixa);
  // Read back from the panel so that session and status bar hold the same text; FormActivate later
  // writes the session value to that panel again.
  sessao().Caixa = panel(1);
  // Taken from the opening record, so the session's company and register come from the same row.
  sessao().Empresa = abertura->empresa;
  if (estacao().ModeloImpressora == u"EPSON" && estacao().OperadorNaEntrada && estacao().ImpressoraConectada)
    operadorEpson(nome);
  if (::funcoes::LeParametroG(QStringLiteral("4.18.124")) == u"Sim") reiniciaDescanso();
}

}  // namespace riziza
