/*
 * Runs a product entry dialog whose work hangs on focus moves: an event filter on the child
 * widgets turns focus in and out into calls of the field methods. Entering the code proposes one
 * and clears the form. Entering the description looks the code up, records in `existente_` whether
 * the product exists, and fills the form from PRODUTO or, when a parameter asks for it, with
 * defaults. Leaving a coded field normalises the code and checks it against its table, sending the
 * focus back on refusal. Queries go through the sale form's database, and product lookups are
 * limited to the session's company.
 */
#include "riziza/produtorapido.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/consultas.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza {

// The code tables the dialog checks its codes against: names and columns written here, never taken from input.
struct TFProdutoRapido::Tabela {
  const char* tabela;
  const char* codigo;
  const char* descricao;
  const char* padrao;  // the code proposed for a new product when it exists
};

namespace {

using Tabela = TFProdutoRapido::Tabela;
// tabelaDe returns the addresses of these constants and other methods compare them as pointers (`t
// == &kSubGrupo`), so each table needs exactly one instance here.
const Tabela kDepto{"DEPTOFIS", "DFIS_CODIGO", "DFIS_DESCRICAO", "01"};
const Tabela kLocal{"LOCAL", "LOC_CODIGO", "LOC_DESCRICAO", "00001"};
const Tabela kGrupo{"GRUPO", "GRU_CODIGO", "GRU_DESCRICAO", "01"};
const Tabela kSubGrupo{"SGRUPO", "SGRU_CODIGO", "SGRU_DESCRICAO", "01"};
const Tabela kClasFis{"CLASFIS", "CFIS_CODIGO", "CFIS_DESCRICAO", "01"};
// This default serves companies whose tax regime is not "1"; preenchePadroes prefers a four-digit
// code for the others.
const Tabela kSitTrib{"SITTRIB", "STRI_CODIGO", "STRI_DESCRICAO", "000"};

QString texto(const Row& r, const char* coluna) {
  return asText(r.value(QString::fromLatin1(coluna))).trimmed();
}

// Seven is a minimum width: 42 gives "0000042", while a longer number comes out whole. Callers
// keep the value within 9999999 or cut the text.
QString seteDigitos(qint64 n) {
  return QStringLiteral("%1").arg(n, 7, 10, QChar(u'0'));
}

QLineEdit* edit(QWidget* pai, const char* nome, int tamanho, bool maiusculas, const char* aceita = nullptr) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(tamanho);
  if (maiusculas) vd::forceUpperCase(e);
  // The validator belongs to the field and goes with it. It limits typing only: text put in with
  // setText, such as a loaded code, is not checked against it.
  if (aceita) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(aceita)), e));
  return e;
}

template <typename W>
W* nomeado(W* w, const char* nome) {
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

}  // namespace

// With prefix "789" and code 123, the padded form "000000000123" loses its first three digits,
// giving "789000000123" before the check digit. The twelve digits come out right only for a
// three-character prefix.
QString CodigoBarrasDoProduto(const QString& prefixo, int codigo) {
  if (prefixo.trimmed().isEmpty()) return {};
  const QString doze = prefixo + QStringLiteral("%1").arg(codigo, 12, 10, QChar(u'0')).mid(3);
  return doze + ::funcoes::DigitoEAN13(doze);
}

TFProdutoRapido::TFProdutoRapido(TFVendaRiziza& venda, QWidget* parent) : vd::SuiteDialog(parent), venda_(venda) {
  setObjectName(QStringLiteral("FProdutoRapido"));
  setWindowTitle(QStringLiteral("[0989] VENDRINO - Cadastro rápido de produtos"));
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  // The title bar has no close button, and the other ways out shown here, Sair, Escape and the
  // mini keyboard's exit key, also end with mrOk.
  closeResult = vd::mrOk;
  auto* topo = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  topo->addLayout(campos);
  const QString dica = QStringLiteral("Clique aqui ou tecle F2 para pesquisar");
  auto botao = [&](const char* nome, const QString& hint = {}) {
    auto* b = nomeado(new QPushButton(QStringLiteral("..."), this), nome);
    // Without this, QDialog could make a search button the default one and press it on Enter;
    // Enter is handled in keyPressEvent instead.
    b->setAutoDefault(false);
    b->setToolTip(hint);
    return b;
  };
  auto painel = [&](const char* nome) { return nomeado(new QLabel(this), nome); };
  auto linha = [&](const QString& rotulo, std::initializer_list<QWidget*> ws) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : ws) h->addWidget(w);
    campos->addRow(rotulo, h);
  };
  VCodProduto = edit(this, "VCodProduto", 7, false, "[0-9]*");
  BCodigo = botao("BCodigo", dica);
  linha(QStringLiteral("Código"), {VCodProduto, BCodigo});
  VDescProduto = edit(this, "VDescProduto", 50, true);
  campos->addRow(QStringLiteral("Descrição"), VDescProduto);
  VNomeReduzido = edit(this, "VNomeReduzido", 20, true);
  campos->addRow(QStringLiteral("Nome reduzido"), VNomeReduzido);
  Edt_ValorCompra = nomeado(new vd::NumericEdit(this), "Edt_ValorCompra");
  campos->addRow(QStringLiteral("Valor Compra"), Edt_ValorCompra);
  Edt_Margem = nomeado(new vd::NumericEdit(this), "Edt_Margem");
  campos->addRow(QStringLiteral("Margem Bruta (%)"), Edt_Margem);
  VValorVenda = nomeado(new vd::NumericEdit(this), "VValorVenda");
  campos->addRow(QStringLiteral("Valor à vista"), VValorVenda);
  VCodLocalizacao = edit(this, "VCodLocalizacao", 5, false, "[0-9]*");
  BLocalizacao = botao("BLocalizacao", dica);
  PDescLocalizacao = painel("PDescLocalizacao");
  linha(QStringLiteral("Localização"), {VCodLocalizacao, BLocalizacao, PDescLocalizacao});
  cbetiqueta = nomeado(new QCheckBox(QStringLiteral("&Emitir Etiqueta"), this), "cbetiqueta");
  cbetiqueta->setChecked(true);
  campos->addRow(cbetiqueta);
  VCodigoBarras = edit(this, "VCodigoBarras", 13, false, "[0-9A-Za-z]*");
  campos->addRow(QStringLiteral("Código de Barras"), VCodigoBarras);
  VCodDeptoFiscal = edit(this, "VCodDeptoFiscal", 2, true);
  BDeptoFiscal = botao("BDeptoFiscal", dica);
  PDescDeptoFiscal = painel("PDescDeptoFiscal");
  linha(QStringLiteral("Departamento Fiscal"), {VCodDeptoFiscal, BDeptoFiscal, PDescDeptoFiscal});
  VUn = nomeado(new QComboBox(this), "VUn");
  campos->addRow(QStringLiteral("Un."), VUn);
  auto* tipo = nomeado(new QGroupBox(QStringLiteral("Tipo de Venda"), this), "ckValorQtde");
  auto* t = new QHBoxLayout(tipo);
  rbQuantidade = new QRadioButton(QStringLiteral("Quantidade"), tipo);
  rbValor = new QRadioButton(QStringLiteral("Valor"), tipo);
  rbQuantidade->setChecked(true);
  t->addWidget(rbQuantidade);
  t->addWidget(rbValor);
  campos->addRow(tipo);
  VPro_Grupo = edit(this, "VPro_Grupo", 2, true);
  BGrupo = botao("BGrupo");
  PGrupo = painel("PGrupo");
  linha(QStringLiteral("&Grupo"), {VPro_Grupo, BGrupo, PGrupo});
  VPro_SubGrupo = edit(this, "VPro_SubGrupo", 2, true);
  BSubGrupo = botao("BSubGrupo");
  PSubGrupo = painel("PSubGrupo");
  linha(QStringLiteral("&SubGrupo"), {VPro_SubGrupo, BSubGrupo, PSubGrupo});
  CbPesavel = nomeado(new QCheckBox(QStringLiteral("Pesável"), this), "CbPesavel");
  VVarejo = nomeado(new QCheckBox(QStringLiteral("Varejo"), this), "VVarejo");
  VVarejo->setChecked(true);
  VAtacado = nomeado(new QCheckBox(QStringLiteral("Atacado"), this), "VAtacado");
  linha(QString(), {CbPesavel, VVarejo, VAtacado});
  VPro_ClasFiscal = edit(this, "VPro_ClasFiscal", 2, true);
  Cons_ClasFiscal = botao("Cons_ClasFiscal");
  PClasFiscal = painel("PClasFiscal");
  linha(QStringLiteral("&Clas. Fiscal"), {VPro_ClasFiscal, Cons_ClasFiscal, PClasFiscal});
  VPro_SitTrib = edit(this, "VPro_SitTrib", 4, false, "[0-9]*");
  Cons_SitTributaria = botao("Cons_SitTributaria");
  PSitTributaria = painel("PSitTributaria");
  linha(QStringLiteral("Sit. Trib&utária"), {VPro_SitTrib, Cons_SitTributaria, PSitTributaria});
  auto* botoes = new QHBoxLayout;
  Gravar = nomeado(new QPushButton(QStringLiteral("Gravar"), this), "Gravar");
  Deletar = nomeado(new QPushButton(QStringLiteral("Excluir"), this), "Deletar");
  Sair = nomeado(new QPushButton(QStringLiteral("Sair"), this), "Sair");
  for (QPushButton* b : {Gravar, Deletar, Sair}) {
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  // Nothing can be saved or deleted until VDescProdutoEnter has looked a code up.
  Gravar->setEnabled(false);
  Deletar->setEnabled(false);
  topo->addLayout(botoes);
  vd::connectGuarded(Gravar, &QPushButton::clicked, this, [this](auto&&...) { GravarClick(); });
  vd::connectGuarded(Deletar, &QPushButton::clicked, this, [this](auto&&...) { DeletarClick(); });
  vd::connectGuarded(Sair, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrOk); });
  // Each search button is paired with the field it fills. Pesquisa receives the field, not the
  // button, so that F2 in the field can share the same path.
  const std::pair<QPushButton*, QLineEdit*> pesquisas[] = {{BCodigo, VCodProduto},
                                                           {BDeptoFiscal, VCodDeptoFiscal},
                                                           {BLocalizacao, VCodLocalizacao},
                                                           {BGrupo, VPro_Grupo},
                                                           {BSubGrupo, VPro_SubGrupo},
                                                           {Cons_ClasFiscal, VPro_ClasFiscal},
                                                           {Cons_SitTributaria, VPro_SitTrib}};
  // The init capture copies the pointer, since C++17 does not let a lambda capture a structured
  // binding directly.
  for (const auto& [b, campo] : pesquisas)
    vd::connectGuarded(b, &QPushButton::clicked, this, [this, campo = campo](auto&&...) { Pesquisa(campo); });
  // This must come after all the fields and buttons are created: a widget added later would send
  // no events to eventFilter, and its focus moves would go unnoticed.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  const auto inf = venda_.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
  // Only a row that holds exactly "False" turns the flag off. With no row in INF_CLIENTE, or any
  // other text, it stays true and Enter does not move the focus.
  mudarCampo_ = !(inf && texto(*inf, "MUDARCAMPO") == u"False");
  preencheUnidades();
}

// Read from the database at each call, not kept. Without a row for the company the result is
// empty, which the callers treat like any regime other than "1".
QString TFProdutoRapido::crt() const {
  const auto e =
      venda_.db().selectFirst(QStringLiteral("EMP_CRT"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                              {{QStringLiteral("E"), venda_.sessao().Empresa}});
  return e ? texto(*e, "EMP_CRT") : QString();
}

void TFProdutoRapido::preencheUnidades() {
  VUn->clear();
  for (const Row& r : venda_.db().select(QStringLiteral("SELECT UNI_CODIGO FROM UNIDADE ORDER BY UNI_CODIGO")))
    VUn->addItem(texto(r, "UNI_CODIGO"));
  // Adding the first item to an empty combo box selects it; -1 undoes that, so no unit looks
  // chosen before a product or the defaults set one.
  VUn->setCurrentIndex(-1);
}

// ---- Code fields -------------------------------------------------------------------------------------------

const TFProdutoRapido::Tabela* TFProdutoRapido::tabelaDe(const QLineEdit* campo) const {
  // A null result also tells eventFilter that a field is not a table code, so F2 and the check on
  // leaving pass it by.
  if (campo == VCodDeptoFiscal) return &kDepto;
  if (campo == VCodLocalizacao) return &kLocal;
  if (campo == VPro_Grupo) return &kGrupo;
  if (campo == VPro_SubGrupo) return &kSubGrupo;
  if (campo == VPro_ClasFiscal) return &kClasFis;
  if (campo == VPro_SitTrib) return &kSitTrib;
  return nullptr;
}

// Must cover the same fields as tabelaDe: mostraNome and SaiCodigo use the panel without testing
// for null.
QLabel* TFProdutoRapido::painelDe(const QLineEdit* campo) const {
  if (campo == VCodDeptoFiscal) return PDescDeptoFiscal;
  if (campo == VCodLocalizacao) return PDescLocalizacao;
  if (campo == VPro_Grupo) return PGrupo;
  if (campo == VPro_SubGrupo) return PSubGrupo;
  if (campo == VPro_ClasFiscal) return PClasFiscal;
  if (campo == VPro_SitTrib) return PSitTributaria;
  return nullptr;
}

// The field must be one that tabelaDe knows, as its table is used without a test. No value means
// that the code is not in the table; an empty string means that the row exists but its description
// is blank.
std::optional<QString> TFProdutoRapido::nome(const QLineEdit* campo) const {
  const Tabela* t = tabelaDe(campo);
  QString onde = QStringLiteral(" WHERE %1 = :C").arg(QLatin1String(t->codigo));
  QVariantMap p{{QStringLiteral("C"), campo->text().trimmed()}};
  // A subgroup is identified by its group and its code together, so the same code may stand under
  // several groups and the lookup needs both.
  if (t == &kSubGrupo) {
    onde += QStringLiteral(" AND SGRU_GRUPO = :G");
    p.insert(QStringLiteral("G"), VPro_Grupo->text().trimmed());
  }
  const auto r = venda_.db().selectFirst(QLatin1String(t->descricao),
                                         QStringLiteral("FROM ") + QLatin1String(t->tabela) + onde, p);
  if (!r) return std::nullopt;
  return texto(*r, t->descricao);
}

void TFProdutoRapido::mostraNome(const QLineEdit* campo) {
  QLabel* p = painelDe(campo);
  // A blank code clears the panel without a query. An unknown one does the same and raises no
  // message, unlike SaiCodigo, so this suits codes that were loaded or picked rather than typed.
  const auto n = campo->text().trimmed().isEmpty() ? std::nullopt : nome(campo);
  p->setText(n.value_or(QString()));
  // The panels are narrow: the whole name is their hint.
  p->setToolTip(p->text());
}

bool TFProdutoRapido::recusa(const QString& mensagem, QLineEdit* campo) {
  ::funcoes::MensagemSistema(mensagem);
  // setFocus() without a reason counts as OtherFocusReason, so eventFilter does not take a return
  // to the code field for the operator's move and proposes no new code. The result is always
  // false, which lets callers return the refusal directly.
  campo->setFocus();
  return false;
}

// The length of the code tells its regime: four digits belong to EMP_CRT "1", three to the others.
// So "0102" is refused for a company with "3", and "000" for one with "1". Other lengths pass
// here.
bool TFProdutoRapido::sitTribDoRegime(QWidget* destino) {
  if (destino == Cons_SitTributaria) return true;
  const QString codigo = VPro_SitTrib->text().trimmed();
  const QString regime = crt();
  QString motivo;
  if (regime != u"1" && codigo.size() == 4)
    motivo = regime == u"2" ? QStringLiteral("Simples Nacional - Excesso de sublimite de receita bruta")
                            : QStringLiteral("Regime Nacional");
  else if (regime == u"1" && codigo.size() == 3)
    motivo = QStringLiteral("Simples Nacional");
  if (motivo.isEmpty()) return true;
  // SaiCodigo has already shown the name, because the code does exist in the table; it is removed
  // again as the code is being refused.
  PSitTributaria->clear();
  return recusa(QStringLiteral("Atenção!\rConteúdo do campo Sit. Trib. não pertece ao regime atual da empresa (") +
                    motivo + QStringLiteral("). Verifique!"),
                VPro_SitTrib);
}

bool TFProdutoRapido::SaiCodigo(QLineEdit* campo, QWidget* destino) {
  QLabel* painel = painelDe(campo);
  QString codigo = campo->text().trimmed();
  // Blank is accepted at this point, so the operator can pass through the field without filling
  // it.
  if (codigo.isEmpty()) {
    painel->clear();
    return true;
  }
  bool numerico = false;
  codigo.toLongLong(&numerico);
  // Codes are brought to their stored width before the lookup: location "12" becomes "0000012" and
  // then "00012". The tax situation stays as typed, because padding would change the length that
  // sitTribDoRegime judges, and a fiscal classification with letters is left alone too.
  if (campo == VCodLocalizacao) {
    if (numerico) campo->setText(seteDigitos(codigo.toLongLong()).right(5));
  } else if (campo != VPro_SitTrib && (campo != VPro_ClasFiscal || numerico) && !codigo.isEmpty()) {
    campo->setText(::funcoes::CompletaZeros(codigo, 2));
  }
  // Moving to the field's own search button means that the operator is about to look for a code,
  // so an unknown one in these four fields must not block the way.
  const bool pesquisa = (campo == VPro_Grupo && destino == BGrupo) ||
                        (campo == VPro_SubGrupo && destino == BSubGrupo) ||
                        (campo == VPro_ClasFiscal && destino == Cons_ClasFiscal) ||
                        (campo == VPro_SitTrib && destino == Cons_SitTributaria);
  // Without a group the subgroup cannot be looked up. The operator is sent to the group field,
  // unless already heading for the button that searches groups or subgroups.
  if (campo == VPro_SubGrupo && VPro_Grupo->text().trimmed().isEmpty()) {
    if (destino == BGrupo || destino == BSubGrupo) return true;
    return recusa(QStringLiteral("Por favor informe um Grupo e depois selecione o Subgrupo!"), VPro_Grupo);
  }
  // nome reads the field's text again, so it sees the padded code; the normalisation above has to
  // come first.
  const auto n = nome(campo);
  if (n) {
    painel->setText(*n);
    painel->setToolTip(*n);
    return campo != VPro_SitTrib || sitTribDoRegime(destino);
  }
  // The old name goes before the decision to let the code pass, so a panel does not show a name
  // that belongs to another code.
  painel->clear();
  painel->setToolTip(QString());
  if (pesquisa) return true;
  if (campo == VCodDeptoFiscal)
    return recusa(QStringLiteral("Departamento Fiscal não cadastrado,\rinforme um Departamento cadastrado."), campo);
  if (campo == VCodLocalizacao)
    return recusa(QStringLiteral("Localização não cadastrada,\rFavor informar uma já cadastrada"), campo);
  if (campo == VPro_Grupo) return recusa(QStringLiteral("Por favor informe um grupo existente!"), campo);
  if (campo == VPro_SubGrupo) return recusa(QStringLiteral("Por favor informe um Subgrupo existente!"), campo);
  if (campo == VPro_ClasFiscal)
    return recusa(QStringLiteral("Classificação Fiscal não Cadastrada,\rFavor informar uma já cadastrada."), campo);
  // The tax situation is the only field left here; a new code table needs its own message above.
  return recusa(QStringLiteral("Situação Tributária não Cadastrada,\rFavor informar uma já cadastrada."), campo);
}

void TFProdutoRapido::Pesquisa(QLineEdit* campo) {
  Database& db = venda_.db();
  if (campo == VCodProduto) {
    consultas::ContextoProduto c;
    c.empresa = venda_.sessao().Empresa;
    c.usuario = venda_.sessao().UsuarioLogado;
    // Inactive products are offered as well, since this dialog also corrects existing ones.
    c.incluiInativos = true;
    const auto d = ExecutaConsulta(db.conexao(), consultas::ProdutoB(c), this);
    if (const auto r = d->answer()) VCodProduto->setText(d->value(QStringLiteral("PRO_CODIGO")).toString().trimmed());
    // If the code field holds the focus, loading waits until the operator enters the description.
    // Otherwise no focus move can be counted on, so the code is looked up at once.
    if (!VCodProduto->hasFocus()) VDescProdutoEnter();
    return;
  }
  // The subgroup search is narrowed to the group typed, and the tax situation search receives the
  // company's regime. The last branch stands for the tax situation, so a new field needs a branch
  // before it.
  vd::LookupDescription descricao = campo == VCodDeptoFiscal   ? consultas::DeptoFis()
                                    : campo == VCodLocalizacao ? consultas::Loc()
                                    : campo == VPro_Grupo      ? consultas::GrupoB()
                                    : campo == VPro_SubGrupo   ? consultas::SubGrupoB(VPro_Grupo->text().trimmed())
                                    : campo == VPro_ClasFiscal ? consultas::ClasFiscal()
                                                               : consultas::SitTrib(crt());
  const auto d = ExecutaConsulta(db.conexao(), descricao, this);
  if (const auto r = d->answer()) {
    campo->setText(r->toString().trimmed());
    mostraNome(campo);
  }
  // With the focus back in the field, leaving it runs SaiCodigo, so a picked code goes through the
  // same checks as a typed one, the regime check included.
  campo->setFocus();
}

// ---- Code proposal and loading -----------------------------------------------------------------------------

bool TFProdutoRapido::usado(const QString& codigo) const {
  const QVariantMap p{{QStringLiteral("EMP"), venda_.sessao().Empresa}, {QStringLiteral("PROD"), codigo}};
  Database& db = venda_.db();
  return db.selectFirst(QStringLiteral("PRO_CODIGO"),
                        QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :EMP AND PRO_CODIGO = :PROD"), p) ||
         db.selectFirst(QStringLiteral("PEDVI_PRODUTO"),
                        QStringLiteral("FROM PEDIVEI WHERE PEDVI_EMPRESA = :EMP AND PEDVI_PRODUTO = :PROD"), p) ||
         db.selectFirst(QStringLiteral("ENTP_PRODUTO"),
                        QStringLiteral("FROM ENTRAP WHERE ENTP_EMPRESA = :EMP AND ENTP_PRODUTO = :PROD"), p) ||
         db.selectFirst(QStringLiteral("ACER_PRODUTO"),
                        QStringLiteral("FROM ACERTOE WHERE ACER_EMPRESA = :EMP AND ACER_PRODUTO = :PROD"), p);
}

QString TFProdutoRapido::proposta() const {
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  const QVariantMap e{{QStringLiteral("E"), empresa}};
  const auto maior =
      db.selectFirst(QStringLiteral("MAX(PRO_CODIGO) AS M"), QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E"), e);
  // MAX over no rows still returns one row, holding null, so the text has to be tested as well as
  // the row.
  if (!maior || texto(*maior, "M").isEmpty()) return QStringLiteral("0000001");
  // Unless the parameter is "Sim", the proposal is the highest code plus one: "0000041" gives
  // "0000042". The cap keeps it within seven digits.
  if (!::funcoes::ParametroIgual(QStringLiteral("1.01.007"), QStringLiteral("Sim")))
    return seteDigitos(std::min<qint64>(texto(*maior, "M").toLongLong() + 1, 9999999));
  const auto emp =
      db.selectFirst(QStringLiteral("EMP_ULTIMOPRODUTO"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"), e);
  // A missing company row, an empty column or a zero all start the search at 1.
  const qint64 inicio = std::max<qint64>(1, emp ? texto(*emp, "EMP_ULTIMOPRODUTO").toLongLong() : 1);
  // From a start of 5, with 5 and 6 in use, the search stops at 7 and stores 7 for next time. It
  // ends at 9999999 without testing that code, and when the start itself is free nothing is
  // written.
  qint64 candidato = inicio;
  while (candidato < 9999999 && usado(seteDigitos(candidato))) ++candidato;
  // The search starts past the codes known to be used next time; the proposal itself is not reserved.
  if (candidato != inicio)
    db.transaction([&] {
      db.exec(QStringLiteral("UPDATE EMPRESA SET EMP_ULTIMOPRODUTO = :U WHERE EMP_CODIGO = :E"),
              {{QStringLiteral("U"), seteDigitos(candidato)}, {QStringLiteral("E"), empresa}});
    });
  return seteDigitos(candidato);
}

// The product code is left alone, because VCodProdutoEnter puts the proposal there before calling
// this. The label tick and the sale type also keep their state.
void TFProdutoRapido::limpa() {
  for (QLineEdit* e : {VDescProduto, VNomeReduzido, VCodDeptoFiscal, VCodLocalizacao, VCodigoBarras, VPro_Grupo,
                       VPro_SubGrupo, VPro_ClasFiscal, VPro_SitTrib})
    e->clear();
  for (QLabel* p : {PDescDeptoFiscal, PDescLocalizacao, PGrupo, PSubGrupo, PClasFiscal, PSitTributaria}) {
    p->clear();
    p->setToolTip(QString());
  }
  for (vd::NumericEdit* n : {Edt_ValorCompra, Edt_Margem, VValorVenda}) n->setValue(0);
  VUn->setCurrentIndex(-1);
  CbPesavel->setChecked(false);
  VAtacado->setChecked(false);
  VVarejo->setChecked(true);
  Gravar->setEnabled(false);
  Deletar->setEnabled(false);
}

void TFProdutoRapido::VCodProdutoEnter() {
  // The flag still speaks of the previous product; it is reset until VDescProdutoEnter looks the
  // new code up.
  existente_ = false;
  VCodProduto->setText(proposta());
  VCodProduto->selectAll();
  limpa();
}

void TFProdutoRapido::VCodProdutoExit() {
  const QString codigo = VCodProduto->text().trimmed();
  // A blank code stays blank instead of becoming zeros, which lets VDescProdutoEnter recognise and
  // refuse it.
  if (!codigo.isEmpty()) VCodProduto->setText(::funcoes::CompletaZeros(codigo, 7));
}

bool TFProdutoRapido::VDescProdutoEnter() {
  if (VCodProduto->text().trimmed().isEmpty())
    return recusa(QStringLiteral("O Codigo do produto está em branco.\rInforme o código do produto !"), VCodProduto);
  // Pesquisa may call this without the code field having lost the focus, so the code is padded
  // here too; the query compares it with full seven-digit codes.
  VCodProdutoExit();
  const auto p = venda_.db().selectFirst(
      QStringLiteral("*"), QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
      {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("C"), VCodProduto->text()}});
  existente_ = p.has_value();
  // Saving is open to new and found products alike, deleting only to a found one.
  Gravar->setEnabled(true);
  Deletar->setEnabled(existente_);
  if (!p) {
    // Unless the parameter is "Sim", a new product's fields are left as they are.
    if (::funcoes::ParametroIgual(QStringLiteral("4.18.452"), QStringLiteral("Sim"))) preenchePadroes();
    return true;
  }
  VDescProduto->setText(texto(*p, "PRO_DESCRICAO"));
  VNomeReduzido->setText(texto(*p, "PRO_NOMEREDUZIDO"));
  VCodDeptoFiscal->setText(texto(*p, "PRO_DEPTOFIS"));
  VCodLocalizacao->setText(texto(*p, "PRO_LOCALIZACAO"));
  VValorVenda->setValue(p->value(QStringLiteral("PRO_VALORVISTA")).toDouble());
  Edt_ValorCompra->setValue(p->value(QStringLiteral("PRO_VALORCOMPRA")).toDouble());
  Edt_Margem->setValue(p->value(QStringLiteral("PRO_MARGEMV")).toDouble());
  VUn->setCurrentIndex(std::max(0, VUn->findText(texto(*p, "PRO_UNIDADE"))));
  VCodigoBarras->setText(texto(*p, "PRO_CODIGOBARRA"));
  VPro_Grupo->setText(texto(*p, "PRO_GRUPO"));
  VPro_SubGrupo->setText(texto(*p, "PRO_SUBGRUPO"));
  VPro_ClasFiscal->setText(texto(*p, "PRO_CLASFISCAL"));
  VPro_SitTrib->setText(texto(*p, "PRO_SITTRIB"));
  CbPesavel->setChecked(texto(*p, "PRO_PESAVEL") == u"True");
  // The retail and wholesale ticks live in PRO_DESCTOCONV and PRO_OBSVB, whose names do not
  // suggest it. Only the text "True" ticks a box.
  VVarejo->setChecked(texto(*p, "PRO_DESCTOCONV") == u"True");
  VAtacado->setChecked(texto(*p, "PRO_OBSVB") == u"True");
  // The names are looked up once all the codes are in place, since the subgroup's name depends on
  // the group field.
  for (QLineEdit* c : {VPro_Grupo, VPro_SubGrupo, VCodDeptoFiscal, VCodLocalizacao, VPro_ClasFiscal, VPro_SitTrib})
    mostraNome(c);
  return true;
}

void TFProdutoRapido::preenchePadroes() {
  Database& db = venda_.db();
  const bool simples = crt() == u"1";
  // The group must come before the subgroup: the subgroup list is filtered by the group chosen one
  // step earlier.
  for (QLineEdit* c : {VCodDeptoFiscal, VCodLocalizacao, VPro_Grupo, VPro_SubGrupo, VPro_ClasFiscal, VPro_SitTrib}) {
    const Tabela* t = tabelaDe(c);
    QString condicao;
    QVariantMap p;
    if (t == &kSubGrupo) {
      condicao = QStringLiteral(" WHERE SGRU_GRUPO = :G");
      p.insert(QStringLiteral("G"), VPro_Grupo->text());
    }
    const QString codigos = QStringLiteral("SELECT %1 AS C FROM %2%3 ORDER BY %1")
                                .arg(QLatin1String(t->codigo), QLatin1String(t->tabela), condicao);
    QStringList todos;
    for (const Row& r : db.select(codigos, p)) todos << texto(r, "C");
    const QString preferido = t == &kSitTrib && simples ? QStringLiteral("0102") : QString::fromLatin1(t->padrao);
    // value() returns an empty string for an index outside the list, so an empty table leaves the
    // field blank instead of failing.
    QString escolhido = todos.contains(preferido) ? preferido : todos.value(0);
    // For regime "1" the first code of the table may be a three-digit one, which sitTribDoRegime
    // would refuse. With "000", "0101" and "0500" but no "0102", "0101" is chosen.
    if (t == &kSitTrib && simples && !todos.contains(preferido)) {
      // The first CSOSN code; without one, the table's last code.
      const auto csosn = std::find_if(todos.begin(), todos.end(), [](const QString& s) { return s.size() == 4; });
      escolhido = csosn != todos.end() ? *csosn : todos.value(todos.size() - 1);
    }
    c->setText(escolhido);
    mostraNome(c);
  }
  if (VUn->findText(QStringLiteral("UN")) >= 0) VUn->setCurrentText(QStringLiteral("UN"));
}

void TFProdutoRapido::VNomeReduzidoEnter() {
  // Only a found product that already has a short name keeps it. Otherwise the first 20 characters
  // of the description, the field's maximum length, are copied in.
  if (existente_ && !VNomeReduzido->text().trimmed().isEmpty()) return;
  VNomeReduzido->setText(VDescProduto->text().left(20));
}

bool TFProdutoRapido::Edt_ValorCompraEnter() {
  // A blank location passes, as it does in SaiCodigo; only a typed code that the table lacks is
  // refused.
  if (VCodLocalizacao->text().trimmed().isEmpty() || nome(VCodLocalizacao)) return true;
  return recusa(QStringLiteral("Localização não cadastrada,\rinforme uma Localização cadastrada."), VCodLocalizacao);
}

void TFProdutoRapido::Edt_MargemExit() {
  const double margem = Edt_Margem->value();
  // A margin of zero or less leaves the sale price as typed. Otherwise a purchase price of 10 with
  // a margin of 50 gives 10 * 50 / 100 + 10 = 15.
  if (margem <= 0) return;
  const double compra = Edt_ValorCompra->value();
  VValorVenda->setValue(compra * margem / 100 + compra);
}

void TFProdutoRapido::VValorVendaExit() {
  const double compra = Edt_ValorCompra->value();
  // The inverse of Edt_MargemExit: 15 over a purchase price of 10 gives back 50. A zero purchase
  // price would divide by zero, so the margin is then left alone. Selling at 8 gives -20, which
  // Edt_MargemExit ignores.
  if (compra == 0) return;
  Edt_Margem->setValue((VValorVenda->value() - compra) / compra * 100);
}

// ---- Keys and focus ----------------------------------------------------------------------------------------

bool TFProdutoRapido::eventFilter(QObject* alvo, QEvent* evento) {
  const auto tipo = evento->type();
  auto* campo = qobject_cast<QLineEdit*>(alvo);
  if (tipo == QEvent::KeyPress && campo && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2 &&
      (campo == VCodProduto || tabelaDe(campo))) {
    vd::runGuarded([&] { Pesquisa(campo); });
    return true;
  }
  if (tipo == QEvent::KeyPress) {
    // The mini keyboard's exit key closes the dialog.
    const QString tecla = static_cast<QKeyEvent*>(evento)->text().toUpper();
    // Keys without text, such as Shift, are left out; otherwise they would match an exit key
    // configured as empty and close the dialog.
    if (venda_.estacao().MiniTeclado && !tecla.isEmpty() && tecla == venda_.mini.TeclaSairSistema.toUpper()) {
      done(vd::mrOk);
      return true;
    }
  }
  if (campo && (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut)) {
    const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
    // Returning from a popup or another window is not a move between fields. Without this test,
    // coming back with the focus in the description would load the product again over unsaved
    // changes.
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason) return false;
    // Qt has already switched its focus widget when it sends FocusOut, so this is where the focus
    // is going, which SaiCodigo needs to recognise the search buttons.
    QWidget* destino = QApplication::focusWidget();
    vd::runGuarded([&] {
      if (tipo == QEvent::FocusIn) {
        // The code is proposed when the operator moves into it; the dialog's own moves propose it themselves.
        const bool operador = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                              motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason;
        if (campo == VCodProduto && operador) VCodProdutoEnter();
        if (campo == VDescProduto) VDescProdutoEnter();
        if (campo == VNomeReduzido) VNomeReduzidoEnter();
        if (campo == Edt_ValorCompra) Edt_ValorCompraEnter();
        return;
      }
      if (campo == VCodProduto) VCodProdutoExit();
      if (campo == Edt_Margem) Edt_MargemExit();
      if (campo == VValorVenda) VValorVendaExit();
      // The result is not needed here: on refusal, recusa has already put the focus back in a
      // field.
      if (tabelaDe(campo)) SaiCodigo(campo, destino);
    });
  }
  return vd::SuiteDialog::eventFilter(alvo, evento);
}

void TFProdutoRapido::keyPressEvent(QKeyEvent* e) {
  // Returning without calling the base class also keeps QDialog from pressing a default button on
  // Enter.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // The Enter character is always swallowed; it moves on only when MUDARCAMPO is "False".
    if (!mudarCampo_) focusNextChild();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    // QDialog would treat Escape as a rejection; ending here gives mrOk, as Sair does.
    done(vd::mrOk);
    return;
  }
  vd::SuiteDialog::keyPressEvent(e);
}

void RegistraProdutoRapido(TFVendaRiziza& v) {
  // The lambda holds the sale form by reference, so the form must outlive the registration.
  v.telas.registra(QStringLiteral("TFProdutoRapido"), [&v] {
    TFProdutoRapido d(v, &v);
    // This focus move does not count as the operator's in eventFilter, so the first code is
    // proposed by the explicit call that follows.
    d.VCodProduto->setFocus();
    d.VCodProdutoEnter();
    vd::dialogHost().exec(d);
  });
}

}  // namespace riziza
