// How riziza runs its lookups and where the sale screen's lookups hand their row back.
#include "riziza/consultas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/consprodutocustb.h"
#include "riziza/consrepresentanteb.h"
#include "riziza/historicocliente.h"
#include "riziza/vendariziza.h"
#include "shared/parametros.h"

namespace riziza {

// Runs a lookup and hands the closed dialog back, so the caller can still read the answer and
// other columns of the chosen row from it. `prepara` is called before the dialog is shown, which
// is the time to add panels and handlers.
std::unique_ptr<vd::LookupDialog> ExecutaConsulta(vd::Connection& conexao, vd::LookupDescription descricao,
                                                  QWidget* parent,
                                                  const std::function<void(vd::LookupDialog&)>& prepara) {
  auto dialogo = std::make_unique<vd::LookupDialog>(conexao, std::move(descricao), parent);
  if (prepara) prepara(*dialogo);
  vd::dialogHost().exec(*dialogo);
  return dialogo;
}

namespace {

QString valor(double v) {
  return vd::formatFloat(u",0.00", v);
}

// The counter customer lookup's panels: the current customer's address, last sale and, when 4.18.095 asks
// for it, credit position (open instalments against the limit; cheques are shown only).
void paineisCliente(vd::LookupDialog& d, Database& db, const QString& empresa, bool financeiro) {
  auto* grupo = new QGroupBox(&d);
  auto* grade = new QGridLayout(grupo);
  QHash<QString, QLabel*> paineis;
  const std::pair<const char*, const char*> nomes[] = {{"PEnderecoCli", "Endereço"},
                                                       {"PNumeroCli", "Número"},
                                                       {"PBairroCli", "Bairro"},
                                                       {"PCidadeCli", "Cidade"},
                                                       {"PEstadoCli", "UF"},
                                                       {"PCepCli", "CEP"},
                                                       {"PNumPedido", "Nº Pedido"},
                                                       {"PDataPedido", "Dt. Pedido"},
                                                       {"PVlrPedido", "Vlr. Pedido"},
                                                       {"Psaldoaberto", "Saldo em Aberto"},
                                                       {"Pcheques", "Cheques Carteira"},
                                                       {"PLimiteCompra", "Limite Compra"},
                                                       {"PSaldoDisponivel", "Saldo Disponível"}};
  // Counts only the panels really added, so skipped ones leave no gap in the grid.
  int i = 0;
  for (const auto& [nome, titulo] : nomes) {
    const bool deFinanceiro =
        QByteArray(nome).startsWith("Ps") || QByteArray(nome).startsWith("Pc") || QByteArray(nome).startsWith("PL");
    if (deFinanceiro && !financeiro) continue;
    auto* painel = new QLabel(grupo);
    painel->setObjectName(QString::fromLatin1(nome));
    // Three title and value pairs to a row: the fifth panel, with i at 4, goes to row 1, its title
    // in column 2 and its value in column 3.
    grade->addWidget(new QLabel(QString::fromUtf8(titulo), grupo), i / 3, (i % 3) * 2);
    grade->addWidget(painel, i / 3, (i % 3) * 2 + 1);
    paineis[painel->objectName()] = painel;
    ++i;
  }
  d.extraArea()->addWidget(grupo);
  // The handler runs long after this function has returned, so the company and the panel map are
  // captured by value. The database is held by reference and must outlive the dialog.
  d.onRowChanged = [&db, empresa, financeiro, paineis](vd::LookupDialog& dlg) {
    auto texto = [&](const char* campo) { return dlg.value(QString::fromLatin1(campo)).toString().trimmed(); };
    // The panel must be one created above: an unknown name gives a null pointer here. This is why
    // the handler returns before the credit figures when they were not asked for.
    auto poe = [&](const char* painel, const QString& t) { paineis.value(QString::fromLatin1(painel))->setText(t); };
    poe("PEnderecoCli", texto("CLI_ENDERECO"));
    poe("PNumeroCli", texto("CLI_NUMERO"));
    poe("PBairroCli", texto("CLI_BAIRRO"));
    poe("PCidadeCli", texto("CLI_CIDADE"));
    poe("PEstadoCli", texto("CLI_ESTADO"));
    const QString cep = texto("CLI_CEP");
    // Eight digits are split two, three and three: "12345678" is shown as "12.345-678".
    poe("PCepCli", cep.isEmpty() ? QString() : cep.left(2) + u'.' + cep.mid(2, 3) + u'-' + cep.mid(5, 3));
    const QString codigo = texto("CLI_CODIGO");
    // The last sale is the one with the highest order number, not the latest date.
    const auto ultimo = db.selectFirst(QStringLiteral("PEDV_NUMERO, PEDV_DATA"),
                                       QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_CLIENTE = :C "
                                                      "ORDER BY PEDV_NUMERO DESC"),
                                       {{"E", empresa}, {"C", codigo}});
    const QString pedido = ultimo ? asText(ultimo->value("PEDV_NUMERO")) : QString();
    poe("PNumPedido", pedido);
    poe("PDataPedido", ultimo ? asDate(ultimo->value("PEDV_DATA")).toString(QStringLiteral("dd/MM/yyyy")) : QString());
    const auto soma = db.selectFirst(QStringLiteral("SUM(PEDVI_VALORTOTAL) AS T"),
                                     QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N"),
                                     {{"E", empresa}, {"N", pedido}});
    poe("PVlrPedido", valor(soma ? soma->value("T").toDouble() : 0));
    if (!financeiro) return;
    const auto aberto = db.selectFirst(
        QStringLiteral("SUM(PEDVV_VALOR) AS T"),
        QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_CLIENTE = :C AND PEDVV_BAIXADOSN = 'N'"),
        {{"E", empresa}, {"C", codigo}});
    // Cheques are matched by the customer's name, not the code, and only those without a
    // destination are added up.
    const auto cheques = db.selectFirst(QStringLiteral("SUM(CH_VALOR) AS T"),
                                        QStringLiteral("FROM CONTCHEQUE WHERE CH_PEMPRESA = :E AND CH_ENDOSSANTE = :N "
                                                       "AND (CH_DESTINO IS NULL OR CH_DESTINO = '')"),
                                        {{"E", empresa}, {"N", texto("CLI_RAZAO")}});
    const double saldo = aberto ? aberto->value("T").toDouble() : 0;
    const double limite = dlg.value(QStringLiteral("CLI_VALORLIMITE")).toDouble();
    poe("Psaldoaberto", valor(saldo));
    poe("Pcheques", valor(cheques ? cheques->value("T").toDouble() : 0));
    // A limit of zero stands for no limit. Otherwise the available balance below is the limit less
    // the open instalments: 1000 against 300 leaves 700, and it turns negative once the limit is
    // passed.
    poe("PLimiteCompra", limite == 0 ? QStringLiteral("Sem limite") : valor(limite));
    poe("PSaldoDisponivel", valor(limite == 0 ? saldo : limite - saldo));
  };
}

// The full lookup's city list: a city under several zones is listed once per zone; open in the city mode
// only, where a choice limits the customers to that city.
void cidadeDaConsulta(vd::LookupDialog& d, const QStringList& cidades) {
  auto* lista = new QComboBox(&d);
  lista->setObjectName(QStringLiteral("cmbCidade"));
  lista->addItems(cidades);
  // The radio button is found by the name of its search mode; if the dialog has none, the list
  // stays disabled.
  auto* modo = d.findChild<QRadioButton*>(QStringLiteral("VCidade"));
  lista->setEnabled(modo && modo->isChecked());
  if (modo) QObject::connect(modo, &QRadioButton::toggled, lista, &QWidget::setEnabled);
  // Connected only after the list was filled, so filling it does not set a city. The starting
  // value comes from consultaCliente, which puts the first city of the same list in the
  // description.
  QObject::connect(lista, &QComboBox::currentTextChanged, &d, [&d](const QString& cidade) {
    vd::runGuarded([&] { d.setEqualValues(QStringLiteral("VCidade"), {cidade}); });
  });
  d.extraArea()->addWidget(lista);
}

// F2 on an edit runs its lookup.
class TeclaF2 : public QObject {
 public:
  // The owner becomes the Qt parent, so the filter is deleted with it. The caller still has to
  // install it on the edit.
  TeclaF2(QObject* dono, std::function<void()> acao) : QObject(dono), acao_(std::move(acao)) {}

 protected:
  bool eventFilter(QObject* alvo, QEvent* e) override {
    // The type is tested first because the cast is valid only for key events; whatever is not an
    // F2 press goes on as usual.
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F2)
      return QObject::eventFilter(alvo, e);
    acao_();
    // Tells Qt the key was dealt with, so the edit does not see it.
    return true;
  }

 private:
  std::function<void()> acao_;
};

// The full lookup's salesperson: its code (F2 or the button beside it opens the salesperson lookup) limits the
// salesperson mode to that salesperson's customers, its name shown beside it; open in that mode only.
void consultorDaConsulta(vd::LookupDialog& d, TFVendaRiziza& v) {
  auto* codigo = new QLineEdit(&d);
  codigo->setObjectName(QStringLiteral("VConsultor"));
  codigo->setMaxLength(4);
  auto* botao = new QPushButton(QStringLiteral("..."), &d);
  botao->setObjectName(QStringLiteral("Cons_Consultor"));
  botao->setAutoDefault(false);
  auto* nome = new QLabel(&d);
  nome->setObjectName(QStringLiteral("PConsultor"));
  // Tidies the typed code, shows the name and sets the filter. The lambda is copied into the
  // handlers below, so it holds the widget pointers by value and does not depend on this
  // function's locals.
  auto aplica = [&d, &v, codigo, nome] {
    QString c = codigo->text().trimmed();
    // A short number is filled to four places, "7" becoming "0007"; other text is left as typed.
    if (!c.isEmpty() && c.size() < 4 && c.toInt() > 0) c = c.rightJustified(4, u'0');
    codigo->setText(c);
    const auto r = c.isEmpty() ? std::nullopt
                               : v.db().selectFirst(QStringLiteral("REP_NOME"),
                                                    QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"), {{"C", c}});
    nome->setText(r ? asText(r->value(QStringLiteral("REP_NOME"))).trimmed() : QString());
    // An empty code gives an empty field list, which takes the restriction off. A code that
    // matches no salesperson still restricts, and only the name beside it stays blank.
    d.setEqualFields(QStringLiteral("VConsultorVendas"),
                     c.isEmpty() ? QStringList() : QStringList{QStringLiteral("CLI_REPRESENTANTE")}, {c});
  };
  auto consulta = [&v, &d, codigo, aplica] {
    // The lookup answers its current row however it was closed, so opening it replaces the code
    // typed before, and an empty list clears it. The text set here does not fire editingFinished,
    // hence the direct call to aplica.
    codigo->setText(ConsultaRepresentante(v, &d, nullptr));
    aplica();
    codigo->setFocus();
  };
  QObject::connect(codigo, &QLineEdit::editingFinished, &d, [aplica] { vd::runGuarded(aplica); });
  QObject::connect(botao, &QPushButton::clicked, &d, [consulta] { vd::runGuarded(consulta); });
  codigo->installEventFilter(new TeclaF2(codigo, [consulta] { vd::runGuarded(consulta); }));
  auto* modo = d.findChild<QRadioButton*>(QStringLiteral("VConsultorVendas"));
  // Runs on both turns of the radio button and starts the mode over each time. The filter is reset
  // explicitly because clearing the edit does not fire editingFinished, so aplica would not run
  // and the old salesperson would stay in force.
  auto ativa = [&d, codigo, botao, nome](bool ligado) {
    codigo->setEnabled(ligado);
    botao->setEnabled(ligado);
    codigo->clear();
    nome->clear();
    d.setEqualFields(QStringLiteral("VConsultorVendas"), {}, {});
    if (ligado) codigo->setFocus();
  };
  // Brings the controls in line with the mode the dialog opens in, since toggled only fires on a
  // change.
  ativa(modo && modo->isChecked());
  if (modo)
    QObject::connect(modo, &QRadioButton::toggled, &d,
                     [ativa](bool ligado) { vd::runGuarded([&] { ativa(ligado); }); });
  auto* linha = new QHBoxLayout;
  linha->addWidget(codigo);
  linha->addWidget(botao);
  linha->addWidget(nome, 1);
  d.extraArea()->addLayout(linha);
}

// Turns parameter 4.18.024 into the initial search of the short customer lookup, so these numbers
// must agree with the searches of ClientesB. An empty or other value gives 1.
int buscaInicialCliente() {
  const QString padrao = ::funcoes::LeParametroG(QStringLiteral("4.18.024"));
  if (padrao == u"Código") return 0;
  if (padrao == u"CPF/CNPJ") return 2;
  if (padrao == u"Telefone") return 3;
  return 1;
}

// Runs the customer lookup, short or full, and hands the choice to the tab lookup or to the sale.
// Both variants share one context, but each gets its own extra controls before it is shown.
void consultaCliente(TFVendaRiziza& v, bool completa) {
  consultas::ContextoCliente c;
  c.empresa = v.sessao().Empresa;
  c.ocultaIndisponiveis = ::funcoes::LeParametroG(QStringLiteral("4.18.168")) == u"Sim";
  c.restringeEmpresa = ::funcoes::LeParametroG(QStringLiteral("4.18.379")) == u"Sim";
  c.modoPadrao = ::funcoes::LeParametroG(QStringLiteral("4.18.024"));
  c.dependentes = v.ws.TipoBancoSessao == ::funcoes::kBancoFirebird;
  QStringList cidades;
  // Only the full lookup has a city list, so the short one is spared this query.
  if (completa)
    for (const Row& r : v.db().select(QStringLiteral("SELECT CID_DESCRICAO FROM CIDADE ORDER BY CID_DESCRICAO, CID_ZONA")))
      cidades << asText(r.value(QStringLiteral("CID_DESCRICAO")));
  // value(0) answers an empty string for an empty list, where indexing would be out of range.
  c.cidade = cidades.value(0);
  vd::LookupDescription descricao = completa ? consultas::Clientes(c) : consultas::ClientesB(c);
  if (!completa) descricao.initialSearch = buscaInicialCliente();
  const bool financeiro = ::funcoes::LeParametroG(QStringLiteral("4.18.095")) == u"Sim";
  auto d = ExecutaConsulta(v.db().conexao(), descricao, &v, [&](vd::LookupDialog& dlg) {
    if (!completa) paineisCliente(dlg, v.db(), c.empresa, financeiro);
    if (completa) {
      cidadeDaConsulta(dlg, cidades);
      consultorDaConsulta(dlg, v);
      dlg.extraArea()->addWidget(new HistoricoCliente(v, dlg));
    }
  });
  const auto codigo = d->answer();
  // Leaving without a choice returns here, before the customer or dependant of the sale is
  // touched.
  if (!codigo) return;
  // The tab lookup's customer filter takes the code; the sale keeps its customer.
  if (v.sale.FormOrigemConsulta == u"FConsComanda") {
    v.sale.ClienteConsultaComanda = codigo->toString().trimmed();
    return;
  }
  // A dependant's row names the customer it buys for and the dependant too.
  const bool dependente = d->grid()->objectName() == u"DbgDependente";
  // Both fields are written on each choice, so picking an ordinary customer wipes the dependant of
  // an earlier one.
  v.sale.CodigoDependente = dependente ? d->value(QStringLiteral("CLID_CODIGO")).toString().trimmed() : QString();
  v.sale.NomeDependente = dependente ? d->value(QStringLiteral("CLID_DESCRICAO")).toString().trimmed() : QString();
  v.VPedv_Cliente->setText(codigo->toString().trimmed());
  v.PCliente->setText(d->value(QStringLiteral("CLI_RAZAO")).toString().trimmed());
}

void consultaProduto(TFVendaRiziza& v) {
  // The price check opens it too, and then only a double click hands the product over.
  const bool verificaPreco = v.sale.ModoConsultaProduto == u"Consulta";
  // The mode counts for one opening. It is cleared before the dialog runs, so cancelling does not
  // leave the next product lookup in price-check mode.
  v.sale.ModoConsultaProduto.clear();
  const auto inf = v.db().selectFirst(QStringLiteral("CODIGORIZIZA"), QStringLiteral("FROM INF_CLIENTE"));
  // The setting "B" makes the lookup answer the bar code; any other value, or no settings row,
  // gives the product code.
  const bool porBarra = inf && asText(inf->value("CODIGORIZIZA")) == u"B";
  const auto produto =
      ConsultaProdutoB(v, porBarra ? QStringLiteral("PRO_CODIGOBARRA") : QStringLiteral("PRO_CODIGO"), &v, verificaPreco);
  if (!produto) return;
  v.VPedvi_Produto->setText(*produto);
  v.VPedvi_Produto->setFocus();
}

}  // namespace

// Answers the column `campo` of the chosen product, trimmed, or nothing when the lookup was
// cancelled. With soDuploClique set, a row chosen in any way but a double click counts as no
// choice.
std::optional<QString> ConsultaProdutoB(TFVendaRiziza& v, const QString& campo, QWidget* parent, bool soDuploClique) {
  consultas::ContextoProduto c;
  c.empresa = v.sessao().Empresa;
  c.usuario = v.sessao().UsuarioLogado;
  c.codigoComZeros = ::funcoes::LeParametroG(QStringLiteral("4.18.577")) == u"Não";
  // One PRODUTOUSUARIO row for this user in this company is enough to mark the list as restricted;
  // which products it holds is not looked at here.
  c.listaRestrita =
      v.db()
          .selectFirst(QStringLiteral("PROUS_PRODUTO"),
                       QStringLiteral("FROM PRODUTOUSUARIO WHERE PROUS_EMPRESA = :E AND PROUS_USUARIO = :U"),
                       {{"E", c.empresa}, {"U", c.usuario}})
          .has_value();
  bool duploClique = false;
  auto d = ExecutaConsulta(v.db().conexao(), consultas::ProdutoB(c), parent, [&](vd::LookupDialog& dlg) {
    // Captures the local flag by reference, which holds because the flag is declared before the
    // dialog and so outlives it.
    dlg.onDoubleClick = [&](vd::LookupDialog&) { duploClique = true; };
  });
  if (!d->answer() || (soDuploClique && !duploClique)) return std::nullopt;
  return d->value(campo).toString().trimmed();
}

// Ties the screen names to their actions, so a name here must match the one passed when the screen
// is opened. The actions keep a reference to the sale window and must not run after it is gone.
void RegistraConsultas(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFCons_ProdutoB"), [&v] { consultaProduto(v); });
  v.telas.registra(QStringLiteral("ConsultaComanda"), [&v] { v.ConsultaComandaBPL(); });
  v.telas.registra(QStringLiteral("TFCons_ClientesB"), [&v] { consultaCliente(v, false); });
  v.telas.registra(QStringLiteral("TFCons_Clientes"), [&v] { consultaCliente(v, true); });
  RegistraConsultaProdutoCust(v);
}

}  // namespace riziza
