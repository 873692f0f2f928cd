// New sale and the customer field.
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/dadosvenda.h"
#include "riziza/entradaitens_p.h"
#include "riziza/funcoessat.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/parametros.h"
#include "shared/venda.h"

namespace riziza {

namespace {

const QString kTitulo = QStringLiteral("VENDRINO - Venda Balcão");

using itens::BloqueioEntrada;

// Routes the customer field's keys to the form's handlers before the field sees them, and notes when
// the field gets the focus back only because the window became active again (after a dialog, or when
// the operator returns to the program): that is no new sale.
class FiltroTeclas final : public QObject {
 public:
  FiltroTeclas(QObject* parent, std::function<bool(QKeyEvent*)> f) : QObject(parent), f_(std::move(f)) {}
  bool reativacao = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      const auto motivo = static_cast<QFocusEvent*>(e)->reason();
      reativacao = motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
      return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    return f_(static_cast<QKeyEvent*>(e));
  }

 private:
  std::function<bool(QKeyEvent*)> f_;
};

QString texto(const std::optional<Row>& r, const char* coluna) {
  return r ? asText(r->value(QString::fromLatin1(coluna))) : QString();
}

}  // namespace

void TFVendaRiziza::DefineModoFiscal(bool fiscal) {
  estacao().ImpressoraConectada = fiscal;
  atualizaTela();
  // The colour must show at once, before the next step of whoever asked.
  PStatus->repaint();
}

void TFVendaRiziza::TrataCabecalho(const QString& etapa) {
  // "COMANDA" is the product field under the tab caption; the quote's entry is the product field too.
  const bool cliente = etapa == u"CLIENTE";
  if (etapa == u"COMANDA") {
    LbClienteProd->setText(QStringLiteral("Venda com Comanda"));
    GroupBox2->setTitle(QStringLiteral("Venda com Comanda"));
  } else {
    LbClienteProd->setText(cliente ? QStringLiteral("Cliente") : QStringLiteral("Produto"));
  }
  QLineEdit* mostrado = cliente ? VPedv_Cliente : VPedvi_Produto;
  QLineEdit* oculto = cliente ? VPedvi_Produto : VPedv_Cliente;
  mostrado->setVisible(true);
  // A hidden field that kept the focus would hand it to the quantity field, whose enter event would run
  // (the window's focus child is asked: the window may not be the active one).
  if (focusWidget() == oculto) oculto->clearFocus();
  oculto->setVisible(false);
  PCliente->setVisible(cliente);
  PProduto->setVisible(!cliente);
}

void TFVendaRiziza::AbreVisoesVenda() {
  if (!Conexao) return;
  vd::Connection& c = db().conexao();
  // Each view is opened once; the ones restricted to one order start restricted to none.
  auto abre = [&](std::unique_ptr<vd::Table>& t, const char* tabela, const char* indice, bool vazia) {
    if (t) return;
    auto novo = std::make_unique<vd::Table>(c, QString::fromLatin1(tabela));
    if (!novo->exists()) return;
    if (indice) novo->setIndexName(QString::fromLatin1(indice));
    novo->open();
    if (vazia) novo->setRange({QStringLiteral("0"), QStringLiteral("0")}, {QStringLiteral("0"), QStringLiteral("0")});
    t = std::move(novo);
  };
  abre(TPedive, "PEDIVE", nullptr, false);
  abre(TPedivei, "PEDIVEI", nullptr, true);
  // The filter the item cancellation switches on: the items of the product in the product field.
  if (TPedivei) {
    TPedivei->setOnFilterRecord([this](vd::Table& t) {
      return TPediveiFilterRecord(VPedvi_Produto->text(),
                                  t.fieldByName(QStringLiteral("PEDVI_CODIGOBARRA")).asString());
    });
  }
  abre(TPedivev, "PEDIVEV", nullptr, true);
  abre(TAtendim, "ATENDIM", nullptr, true);
  abre(TContasA, "CONTAS", "CONTASD", true);
  abre(TCaixaLa, "CAIXALA", nullptr, false);
}

bool TFVendaRiziza::PedidoSemItens() {
  if (TPedivei) {
    TPedivei->refresh();
    if (!TPedivei->isEmpty()) return false;
  }
  // The order's own rows, whoever recorded them.
  return sale.NumeroPedido.trimmed().isEmpty() || !Conexao ||
         !db().selectFirst(QStringLiteral("PEDVI_EMPRESA"),
                           QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :P"),
                           {{"E", sessao().Empresa}, {"P", sale.NumeroPedido}});
}

void TFVendaRiziza::LigaRotinasComuns() {
  auto& ctx = ::funcoes::contexto();
  ctx.mostraAcrescimoDesconto = [this](bool sim) {
    for (QWidget* w : {static_cast<QWidget*>(Label37), static_cast<QWidget*>(VPedv_PorDesconto)}) {
      w->setEnabled(sim);
      w->setVisible(sim);
    }
  };
  ctx.legendaAcrescimoDesconto = [this](const QString& t) { Label37->setText(t); };
  ctx.valorAcrescimoDesconto = [this] {
    const auto* e = qobject_cast<vd::NumericEdit*>(VPedv_PorDesconto);
    return e ? e->value() : 0.0;
  };
  auto orbe = devices.orbe;
  ctx.estadoImpressora = [orbe] { return static_cast<int>(orbe->Estado()); };
  ctx.aguardandoRespostaImpressora = [orbe] { return orbe->AguardandoResposta(); };
  ctx.mensagemECF = [this](const QString& t) { PMsgEcfTef->setText(t); };
  ctx.exibeMensagemSAT = [this](const QString& t) { return ExibeMensagemSAT(*this, t); };
  ctx.itensVendaVazios = [this] { return PedidoSemItens(); };
  ctx.statusVermelho = [this] { return estacao().ImpressoraConectada; };
  ctx.abreMovimentoCaixa = [this] { AbreTelaMovimentoCaixa(); };
  // The product rules' refusals and audited releases.
  ctx.pedidoNaTela = [this] {
    return ::funcoes::Contexto::PedidoNaTela{sale.NumeroPedido, VPedv_Cliente->text().trimmed()};
  };
  ctx.textoProduto = [this] { return PProduto->text(); };
  ctx.limpaProduto = [this] {
    VPedvi_Produto->clear();
    VPedvi_Produto->setFocus();
  };
  ctx.logOperacao = [this](const QString& pedido, const QString& cliente, const QString& texto, const QString& modulo) {
    if (gravacao) gravacao->LogOperacao(*this, pedido, cliente, texto, modulo);
  };
}

void TFVendaRiziza::MostraLogoVenda() {
  if (!imgFotoPequena) {
    imgFotoPequena = new QLabel(GroupBox5);
    imgFotoPequena->setObjectName(QStringLiteral("imgFotoPequena"));
    imgFotoPequena->setGeometry(5, 15, GroupBox5->width() - 10, GroupBox5->height() - 20);
    imgFotoPequena->setScaledContents(true);
  }
  LogoVenda.clear();
  for (const char* nome :
       {"LOGORIZIZA.JPG", "LOGORIZIZA.BMP", "LOGORIZIZA.JPEG", "LOGORIZIZA.ICO", "LOGORIZIZA.EMF", "LOGORIZIZA.WMF"}) {
    const QString arquivo = arquivoSemCaixa(ws.CaminhoSistema, QString::fromLatin1(nome));
    if (QFileInfo(arquivo).isFile()) {
      LogoVenda = arquivo;
      break;
    }
  }
  if (!LogoVenda.isEmpty()) imgFotoPequena->setPixmap(QPixmap(LogoVenda));
  GroupBox3->setVisible(LogoVenda.isEmpty());
  GroupBox5->setVisible(!LogoVenda.isEmpty());
}

void TFVendaRiziza::VPedv_ClienteEnter() {
  // Moving the focus back into the field from inside the routine must not start it again.
  auto* filtro = static_cast<FiltroTeclas*>(filtroCliente_);
  const bool reativacao = filtro && filtro->reativacao;
  if (filtro) filtro->reativacao = false;
  if (reativacao) {
    sale.NoCampoCliente = true;  // the field has the focus again, in the sale as it was
    return;
  }
  if (!Conexao || novaVenda_) return;
  novaVenda_ = true;
  comandosVenda->libera();  // the last sale was closed, cancelled or left
  ::funcoes::EsqueceParametros();
  esqueceClienteDaVenda();
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{novaVenda_};
  instalaFiltroTeclasCliente();
  BloqueioEntrada bloqueio;
  LigaRotinasComuns();
  AbreVisoesVenda();
  // The suite's number formatting always writes "," and "." whatever the machine's locale.
  leAcrescimoDescontoDaVenda();
  liberaCamposDoItem();
  zeraVenda();
  retomaGerenciadorCartao();
  restringeCaixaDoDia();
  voltaAoPagamentoPendente();
  verificaModoOffLine();
  limpaTelaDaVenda();
  preparaComandas();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.125")) == u"Sim") MostraLogoVenda();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.187")) == u"Sim") VPedv_Cliente->selectAll();
  if (!item.QtdeVisitada) DefineModoFiscal(::funcoes::LeParametroG(QStringLiteral("4.18.276")) != u"Sim");
}

// The customer field's keys go through its key handlers, once.
void TFVendaRiziza::instalaFiltroTeclasCliente() {
  if (!filtroCliente_) {
    filtroCliente_ = new FiltroTeclas(this, [this](QKeyEvent* e) {
      int tecla = vd::virtualKey(*e);
      if (tecla != 0) {
        bool interrompida = true;
        vd::runGuarded([&] {
          VPedv_ClienteKeyDown(tecla, e->modifiers());
          interrompida = false;
        });
        if (interrompida || tecla == 0) return true;
      }
      const QString t = e->text();
      if (t.isEmpty()) return false;
      QChar c = t.at(0);
      VPedv_ClienteKeyPress(c);
      if (c.isNull()) return true;
      if (c == QChar(8) && t.at(0) != QChar(8)) {
        if (!VPedv_Cliente->isReadOnly()) VPedv_Cliente->backspace();
        return true;
      }
      return false;
    });
    VPedv_Cliente->installEventFilter(filtroCliente_);
  }
}

// A sale without items takes the installation's surcharge or discount settings.
void TFVendaRiziza::leAcrescimoDescontoDaVenda() {
  Database& d = db();
  sale.ClienteConfirmado = false;
  if (PedidoSemItens() && d.tableExists(QStringLiteral("PARAMP"))) {
    ::funcoes::ConfiguraAcrescimoDesconto(false);
    const auto& ctx = ::funcoes::contexto();
    ws.AcrescimoDesconto = ctx.ParAcresDesc;
    ws.UsaDesconto = ctx.ParUsaDesconto;
    sale.AcrescimoDescontoPercentual = ctx.DescontoPercentual;
  }
}

// Quantity, unit price and item total are typed into only where the installation allows.
void TFVendaRiziza::liberaCamposDoItem() {
  Database& d = db();
  auto inf = linhaParametros("INF_CLIENTE");
  auto paramp = d.tableExists(QStringLiteral("PARAMP")) ? linhaParametros("PARAMP") : std::optional<Row>();
  VPedvi_Qtde->setReadOnly(texto(paramp, "PAR_ALTERAQTDE") != u"True");
  auto editavel = [](QLineEdit* e, bool sim) {
    e->setReadOnly(!sim);
    e->setFocusPolicy(sim ? Qt::StrongFocus : Qt::NoFocus);
    e->setEnabled(sim);
  };
  editavel(VPedvi_ValorUnit, texto(inf, "VLRUNITARIO") == u"True");
  editavel(VPedvi_ValorTotal, texto(inf, "VLRTOTAL") == u"True");
}

// The sale's own values start again.
void TFVendaRiziza::zeraVenda() {
  sale.IdTabelaPreco = 0;
  sale.PrimeiroProduto = true;
  sale.PagamentoTEFNoECF = false;
  sale.CodigoDependente.clear();
  sale.NomeDependente.clear();
  sale.PedidoAtual.clear();

  if (::funcoes::LeParametroG(QStringLiteral("4.18.281")) == u"Não") {
    PTotal->setText(vd::currToStrF(vd::Currency(), 2, true));
  }
  PTotal->repaint();

  sale.UltimoPedidoGravado = QStringLiteral("Inicio");
  item.DescontoConvenio = 0;
  sale.CarneImpresso = false;
  sale.ValorNotaGerada = 0;
}

// A card sale left open is recovered and the card manager's window gives the focus back; then the previous coupon's
// document and order slip are forgotten.
void TFVendaRiziza::retomaGerenciadorCartao() {
  if (estacao().ModeloImpressora == u"ORBE") RecuperaCupomTEF();

  if (estacao().TEFConectado && ws.TipoTEF != u"SiTEF") {
    activateWindow();
    raise();
  }

  sale.CnpjCpfCupom.clear();
  sale.DescricaoTipoComanda.clear();
  sale.NumeroComanda.clear();
}

// With several registers the cash book shows this register only.
void TFVendaRiziza::restringeCaixaDoDia() {
  if (TCaixaLa && ::funcoes::LeParametroG(QStringLiteral("4.18.060")) == u"Sim") {
    TCaixaLa->setIndexName(QString());
    TCaixaLa->setRange({sessao().Empresa, panel(1)}, {sessao().Empresa, panel(1)});
  }
}

// A payment left half-typed takes the operator back to it.
void TFVendaRiziza::voltaAoPagamentoPendente() {
  if (sale.RetornaPagamento) {
    sale.RetornaPagamento = false;
    VPedvv_Valor->setFocus();
    vd::abortSilently();
  }
}

// The off-line mode follows the load folder and its files are imported.
void TFVendaRiziza::verificaModoOffLine() {
  if (estacao().TrabalharOffLine) estacao().ModoOffLine = true;
  if (estacao().ModoOffLine && PedidoSemItens()) {
    const QString pasta = vd::mapWindowsPath(estacao().CaminhoCarga.trimmed());
    estacao().ModoOffLine = QFileInfo(pasta).isDir();
    if (QFileInfo(pasta + QStringLiteral("/CargaPDV")).isDir()) {
      if (panel(11) == u"PDV off-line" || panel(11).isEmpty()) setPanel(11, QStringLiteral("PDV on-line"));
    } else {
      setPanel(11, QStringLiteral("PDV off-line"));
    }
    if (PedidoSemItens() && estacao().ModoOffLine) ImportaArquivosCarga();
  }
}

// The screen shows an empty sale for the walk-in customer.
void TFVendaRiziza::limpaTelaDaVenda() {
  Database& d = db();
  std::optional<Row> inf;
  MemItens->clear();
  sale.EtapaEntrada = QStringLiteral("CLIENTE");
  sale.NoCampoCliente = true;

  sale.NovoNumeroPedido = true;
  item.DescontoItemInformado = 0;
  sale.AcrescimoDescontoPercentual = true;
  sale.ContadorItensDigiarte = 0;

  Timer2->stop();
  if (Timer2->interval() == 9999999) Timer2->setInterval(500);

  inf = linhaParametros("INF_CLIENTE");
  const QString clienteVista = texto(inf, "CLIENTEVISTA");
  VPedv_Cliente->setText(clienteVista);

  VPedv_PorDesconto->setText(QStringLiteral("0"));
  sale.AcrescimoDescontoVenda = vd::Currency();
  sale.pagamento = {};
  sale.RecuperaPedido = false;
  VPedv_PorDesconto->setEnabled(ws.UsaDesconto == u"True");

  sale.NumeroPedido.clear();
  DescartaDadosVendaPendentes(*this);
  const QVariantList nenhum{QStringLiteral("0"), QStringLiteral("0")};
  for (vd::Table* t : {TPedivev.get(), TPedivei.get(), TAtendim.get(), TContasA.get()})
    if (t) t->setRange(nenhum, nenhum);

  VPedvi_Produto->setMaxLength(texto(inf, "CODIGORIZIZA") == u"B" ? 13 : 7);

  for (vd::Table* t : {TPedive.get(), TPedivei.get(), TPedivev.get(), TAtendim.get()})
    if (t) t->first();
  PCliente->clear();
  VPedvi_Produto->clear();
  PProduto->clear();
  for (QLineEdit* e : {VPedvi_Qtde, VPedvi_ValorUnit, VPedvi_ValorTotal}) e->setText(QStringLiteral("0"));

  VPedvv_Cobranca->clear();
  if (d.tableExists(QStringLiteral("COBRA"))) {
    for (const Row& r :
         d.select(QStringLiteral("SELECT COB_DESCRICAO, COB_OCULTARIZIZA FROM COBRA ORDER BY COB_DESCRICAO"))) {
      if (asText(r.value(QStringLiteral("COB_OCULTARIZIZA"))) != u"True")
        VPedvv_Cobranca->addItem(asText(r.value(QStringLiteral("COB_DESCRICAO"))));
    }
    const int idx = VPedvv_Cobranca->findText(texto(inf, "COBRANCA"));
    if (idx >= 0) VPedvv_Cobranca->setCurrentIndex(idx);
    auto cob = d.selectFirst(QStringLiteral("COB_TIPOCOB"), QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                             {{QStringLiteral("D"), VPedvv_Cobranca->currentText()}});
    if (cob) {
      Pagamento->setText(asText(cob->value(QStringLiteral("COB_TIPOCOB"))) == u"AV" ? QStringLiteral("VISTA")
                                                                                    : QStringLiteral("PRAZO"));
    }
  }

  VPedvv_Valor->setText(QStringLiteral("0"));
  sale.TipoComanda.clear();
}

// With imported order slips the screen waits minimised for them.
void TFVendaRiziza::preparaComandas() {
  if (::funcoes::LeParametroG(QStringLiteral("4.18.059")) == u"Sim") {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString pasta = vd::programFolder();
    if (!QFileInfo::exists(arquivoSemCaixa(pasta, QStringLiteral("RETCOMANDA.TXT"))) &&
        !QFileInfo::exists(arquivoSemCaixa(pasta, QStringLiteral("COMANDA.TXT")))) {
      TrataCabecalho(QStringLiteral("CLIENTE"));
      VPedv_Cliente->setFocus();
      showMinimized();
    }
    Timer4->start();
  } else {
    Timer4->stop();
  }
}

void TFVendaRiziza::VPedv_ClienteKeyDown(int& key, Qt::KeyboardModifiers) {
  namespace vk = vd::vk;
  // A mini-keyboard key: the key code read as a character against the map's character.
  auto teclaMini = [&](const QString& tecla) {
    return estacao().MiniTeclado && !tecla.isEmpty() && key > 0 && key <= 0xFFFF && QChar(key) == tecla.at(0).toUpper();
  };
  auto consulta = [&](const QString& formulario) { AbreTela(formulario); };

  if (key == vk::F(9) && ::funcoes::LeParametroG(QStringLiteral("4.18.276")) == u"Sim" && PedidoSemItens()) {
    if (estacao().ModeloImpressora == u"NFC-e") {
      ::funcoes::MensagemSistema(
          QStringLiteral("Atenção!\rSistema parâmetrizado para emissão de NFC-e.\rMas o parâmetro: "
                         "4.18.276 - HABILITA ORÇAMENTO, está com seu Status igual a SIM.\rDesabilite "
                         "esse parâmetro para dar continuidade na emissão da NFC-e."));
      if (encerraPrograma) {
        encerraPrograma();
      } else {
        pedeTermino();
        close();
        QCoreApplication::quit();
      }
      return;
    }
    if (estacao().ImpressoraConectada && PStatus->palette().color(QPalette::Window) == QColor(Qt::red)) {
      DefineModoFiscal(false);
      if (estacao().ModeloImpressora == u"DIGIARTE") devices.impressoras->CloseCif();
    } else if (estacao().ModeloImpressora == u"DIGIARTE" && devices.impressoras->OpenCif() != 0) {
      ::funcoes::MensagemRiziza(QStringLiteral("Erro na abertura da Porta."), QStringLiteral("E"));
    } else {
      DefineModoFiscal(true);
    }
  }

  if (key == vk::Escape) VPedv_Cliente->clear();

  if (key == vk::F(3) || teclaMini(mini.TeclaTrocaVendedor)) TrocaVendedor();

  if (key == vk::F(5) || teclaMini(mini.TeclaAbreVenda)) {
    itens::BotaoPressionado botao(Panel1, "Panel7");
    sale.NotaPelaConsultaPedido = false;
    sale.ChamadorConsultaPedido = QStringLiteral("FCons_PedidoB");
    consulta(QStringLiteral("TFCons_PedidoB"));
  }

  if (key == vk::F(2)) {
    const QString modelo = ::funcoes::LeParametroG(QStringLiteral("4.18.277"));
    auto depois = [&] {
      setPanel(10, VPedv_Cliente->text() + QStringLiteral(" - ") + PCliente->text());
      TrataCabecalho(QStringLiteral("CLIENTE"));
      VPedv_Cliente->setFocus();
      VPedv_Cliente->selectAll();
    };
    if (modelo == u"Simples") {
      sale.FormOrigemConsulta = QStringLiteral("FVendaRiziza");
      consulta(QStringLiteral("TFCons_ClientesB"));
      depois();
    } else if (modelo == u"Completa") {
      sale.FormOrigemConsulta = QStringLiteral("FVendaRizizaCompleta");
      consulta(QStringLiteral("TFCons_Clientes"));
      depois();
    }
    if (VPedv_Cliente->text().trimmed().isEmpty()) {
      VPedv_Cliente->setText(texto(linhaParametros("INF_CLIENTE"), "CLIENTEVISTA"));
    }
  }

  if (teclaMini(mini.TeclaAbreCaixa)) ::funcoes::AbreMovimentoCaixa();
}

void TFVendaRiziza::VPedv_ClienteKeyPress(QChar& key) {
  if (estacao().MiniTeclado && !mini.TeclaApagaCaracter.isEmpty() &&
      key.toUpper() == mini.TeclaApagaCaracter.at(0).toUpper())
    key = QChar(8);
  if (key != QChar(8) && !(key >= u'0' && key <= u'9')) key = QChar();
}

}  // namespace riziza
