/*
 * Shows the name and the price of one product, looked up by bar code or by product code, inside a
 * dialog that belongs to the sale form. Enter runs the lookup of the field that has the focus, and
 * F2 and F3 swap which of the two fields is visible and enabled. Prices follow the sale's date,
 * read once when the dialog is built, because a promotion may replace the regular price. The
 * database is only queried, and the sale form lends its connection and its bar-code correction.
 */
#include "riziza/tirateima.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"
#include "shared/parametros.h"

namespace riziza {

using itens::dataColuna;
using itens::numero;
using itens::texto;
using itens::verdadeiro;

namespace {

// The promotion price while the promotion runs on the sale date (both ends included), else the regular one.
double precoDoDia(const Row& r, const char* promocao, const char* inicio, const char* fim, const char* valorPromocao,
                  const char* regular, QDate data) {
  const QDate de = dataColuna(r, inicio), ate = dataColuna(r, fim);
  // A missing start or end date means no promotion, whatever the flag says. With a promotion from
  // the 1st to the 10th, a sale on the 10th gets the promotion price and one on the 11th the
  // regular price.
  const bool emPromocao = verdadeiro(r, promocao) && de.isValid() && ate.isValid() && de <= data && data <= ate;
  return numero(r, emPromocao ? valorPromocao : regular);
}

double precoProduto(const Row& p, QDate data) {
  return precoDoDia(p, "PRO_PROMOCAO", "PRO_DATAPROMOCAO", "PRO_DATAFINAL", "PRO_VALORPROMOCAO", "PRO_VALORVISTA",
                    data);
}

// Grid rows keep their promotion dates and prices in columns of their own, so the product's
// promotion does not reach them.
double precoGrade(const Row& g, QDate data) {
  return precoDoDia(g, "PRG_PROMOCAO", "PRG_DATAINICIOPROMOCAO", "PRG_DATAFIMPROMOCAO", "PRG_VALORPROMOCAO",
                    "PRG_VALORVENDA", data);
}

}  // namespace

// The sale date comes from the sale form's status panel 6 as text. If it does not parse, the date
// is invalid, sorts before each valid start date, and the regular price is shown.
TFTiraTeima::TFTiraTeima(TFVendaRiziza& venda)
    : vd::SuiteDialog(&venda),
      venda_(venda),
      empresa_(venda.sessao().Empresa),
      dataVenda_(QDate::fromString(venda.panel(6), QStringLiteral("dd/MM/yyyy"))) {
  setObjectName(QStringLiteral("FTiraTeima"));
  setWindowTitle(
      QStringLiteral("[0994] VENDRINO - Tira Teima - F2 Consultar p/ código de barra - F3 Consultar p/ código do "
                     "produto"));
  auto* layout = new QVBoxLayout(this);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* topo = new QHBoxLayout(Panel1);
  topo->addWidget(new QLabel(QStringLiteral(" CODIGO"), Panel1));
  VProduto = new QLineEdit(Panel1);
  VProduto->setObjectName(QStringLiteral("VProduto"));
  VProduto->setMaxLength(13);
  // Letters only where bar codes may hold them.
  const bool letras = ::funcoes::LeParametroG(QStringLiteral("4.18.185")) != u"Não";
  VProduto->setValidator(new QRegularExpressionValidator(
      QRegularExpression(letras ? QStringLiteral(".{0,13}") : QStringLiteral("[0-9]{0,13}")), VProduto));
  // The signal fires for typing only, not for setText, so writing the capitals back does not call
  // this again.
  connect(VProduto, &QLineEdit::textEdited, VProduto, [this](const QString& t) {
    if (t != t.toUpper()) VProduto->setText(t.toUpper());
  });
  topo->addWidget(VProduto);
  edt_codigo = new QLineEdit(Panel1);
  edt_codigo->setObjectName(QStringLiteral("edt_codigo"));
  edt_codigo->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), edt_codigo));
  // The dialog starts in bar-code mode, so the code field is both hidden and disabled until F3.
  edt_codigo->setVisible(false);
  edt_codigo->setEnabled(false);
  topo->addWidget(edt_codigo);
  layout->addWidget(Panel1);
  PProduto = new QLabel(this);
  PProduto->setObjectName(QStringLiteral("PProduto"));
  layout->addWidget(PProduto);
  PPreco = new QLabel(this);
  PPreco->setObjectName(QStringLiteral("PPreco"));
  PPreco->setAlignment(Qt::AlignCenter);
  layout->addWidget(PPreco, 1);
  // Setting the key to zero marks it as used here. Enter is used up even when neither field has
  // the focus.
  LigaTeclasDialogo(*this, venda, {.proprias = [this](int& key, Qt::KeyboardModifiers) {
    if (key == vd::vk::F(2)) {
      ModoCodigoBarra();
      key = 0;
    } else if (key == vd::vk::F(3)) {
      ModoCodigoProduto();
      key = 0;
    } else if (key == vd::vk::Return) {
      // The field of the other mode is disabled and cannot hold the focus, so one Enter runs at
      // most one lookup.
      if (VProduto->hasFocus()) VProdutoEnter();
      if (edt_codigo->hasFocus()) edt_codigoEnter();
      key = 0;
    }
  }});
  VProduto->setFocus();
}

void TFTiraTeima::mostra(const QString& nome, double preco) {
  PProduto->setText(nome);
  PPreco->setText(vd::formatFloat(u"0.00", preco));
}

// Both labels are overwritten so that the price of the previous product does not stay beside the
// message.
void TFTiraTeima::naoCadastrado() {
  PProduto->setText(QStringLiteral("PRODUTO NÃO CADASTRADO"));
  PPreco->setText(QStringLiteral("0.00"));
}

// Tries the whole code as a product's bar code, then as a grid row's, and only then as a scale
// label. A product registered under the full code therefore wins over the price printed in the
// label.
void TFTiraTeima::VProdutoEnter() {
  Database& db = venda_.db();
  auto produtoPorBarra = [&](const QString& barra) {
    return db.selectFirst(QStringLiteral("*"),
                          QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
                          {{QStringLiteral("E"), empresa_}, {QStringLiteral("B"), barra}});
  };
  auto gradePorBarra = [&](const QString& barra) {
    return db.selectFirst(QStringLiteral("*"),
                          QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_CODIGOBARRAS = :B"),
                          {{QStringLiteral("E"), empresa_}, {QStringLiteral("B"), barra}});
  };
  // The sale form may hand back another code than the one typed, and the field shows the one
  // really looked up.
  QString codigo = venda_.validaCodigoBarraDivergente(empresa_, VProduto->text());
  VProduto->setText(codigo);
  // A scale label carries its price (characters 6 to 10 the whole amount, 11 and 12 the cents) and the
  // product's number (characters 2 to 5).
  const bool etiqueta = codigo.startsWith(u'2') && codigo.size() == 13;
  QString produtoEtiqueta;
  if (etiqueta) {
    // For 2001200045905 the whole part is 00045 and the cents are 90, giving 45.90. The last
    // character plays no part, and an amount that does not parse counts as zero.
    const double preco = vd::strToFloat(codigo.mid(5, 5) + u',' + codigo.mid(10, 2)).value_or(0);
    PPreco->setText(vd::formatFloat(u"0.00", preco));
    // Going through a number drops the leading zeros: 0012 becomes 12, which is then searched as a
    // bar code, not as a product code.
    produtoEtiqueta = QString::number(codigo.mid(1, 4).toInt());
  }
  // A code found nowhere with 9 as its fourth character is tried again with 0 there: 7899000000300
  // becomes 7890000000300. The length test must come before the character is read. The label
  // decision was made earlier, on the code before this change.
  if (!produtoPorBarra(codigo) && !gradePorBarra(codigo) && codigo.size() >= 4 && codigo.at(3) == u'9') {
    codigo = codigo.left(3).trimmed() + u'0' + codigo.mid(4, 9).trimmed();
    VProduto->setText(codigo);
  }
  if (const auto p = produtoPorBarra(codigo)) {
    mostra(texto(*p, "PRO_NOMEREDUZIDO"), precoProduto(*p, dataVenda_));
  } else if (const auto g = gradePorBarra(codigo)) {
    mostra(texto(*g, "PRG_DESCRICAO"), precoGrade(*g, dataVenda_));
  } else if (etiqueta) {
    // The name of the label's product; the price stays the label's.
    if (const auto pe = produtoPorBarra(produtoEtiqueta)) PProduto->setText(texto(*pe, "PRO_NOMEREDUZIDO"));
  } else {
    naoCadastrado();
  }
  // With the text selected, the next code scanned or typed replaces this one.
  VProduto->selectAll();
}

void TFTiraTeima::edt_codigoEnter() {
  const QString digitado = edt_codigo->text().trimmed();
  // Product codes are stored with seven digits, so 12 must become 0000012 to match. An empty field
  // turns into 0000000.
  const QString codigo = QStringLiteral("%1").arg(digitado.toLongLong(), 7, 10, QLatin1Char('0'));
  const auto p = venda_.db().selectFirst(QStringLiteral("*"),
                                         QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C"),
                                         {{QStringLiteral("E"), empresa_}, {QStringLiteral("C"), codigo}});
  // A grid row whose product is missing has no name or price of its own to show.
  if (p)
    mostra(texto(*p, "PRO_NOMEREDUZIDO"), precoProduto(*p, dataVenda_));
  else
    naoCadastrado();
  edt_codigo->selectAll();
}

// The field is enabled and shown before it gets the focus, since a hidden or disabled field cannot
// take it. The name and price of the last lookup stay on screen.
void TFTiraTeima::ModoCodigoBarra() {
  edt_codigo->clear();
  edt_codigo->setEnabled(false);
  edt_codigo->setVisible(false);
  VProduto->clear();
  VProduto->setEnabled(true);
  VProduto->setVisible(true);
  VProduto->setFocus();
}

void TFTiraTeima::ModoCodigoProduto() {
  VProduto->clear();
  VProduto->setEnabled(false);
  VProduto->setVisible(false);
  edt_codigo->clear();
  edt_codigo->setEnabled(true);
  edt_codigo->setVisible(true);
  edt_codigo->setFocus();
}

}  // namespace riziza
