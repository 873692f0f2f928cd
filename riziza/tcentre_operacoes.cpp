// The Transaction Centre's requests and replies of a benefit sale and of a card payment.
#include "riziza/tcentre_operacoes.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QScopeGuard>
#include <stdexcept>
#include <functional>

#include "platform/core/clock.h"
#include "platform/core/keyfile.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/tcentre_beneficio.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza::trncentre {

namespace {

using vd::Currency;
using vd::devices::RespostaTrnCentre;
using vd::devices::TrnCentre;

// Builds the numbered-field requests sent over a TrnCentre channel, stores the replies in
// TRNPREAUT and TRNPREAUTITEM, and turns their status codes into dialogs and a yes or no.
// Eligibility, pre-authorisation and retrieval have a send method and a separate receive method
// that is given the reply, while the effect and the payment send and wait in one call. Company and
// transaction number tie a request to its row and products, and the row's status letter follows
// the steps. Eligibility makes the row that the later benefit steps update, and the retrieval must
// precede the effect in the same run because it leaves the card number in memory.
const QString kTitulo = QStringLiteral("VENDRINO - TRNCENTRE");

// The card numbers typed in this process, by transaction: never written anywhere.
QHash<QString, QString>& cartoes() {
  // A function static is built at first use and lives to the end of the process, so a card read
  // before a restart is gone and the transaction has to be retrieved again before its effect.
  static QHash<QString, QString> c;
  return c;
}

QString texto(const Row& r, const char* c) {
  return asText(r.value(QString::fromLatin1(c)));
}

Currency valor(const Row& r, const char* c) {
  return Currency::fromDouble(r.value(QString::fromLatin1(c)).toDouble()).rounded(2);
}

bool naoVazio(const QString& s) {
  return !s.trimmed().isEmpty();
}

QString empresa(TFVendaRiziza& v) {
  return v.sessao().Empresa;
}

std::vector<std::pair<QString, QVariant>> chave(TFVendaRiziza& v, const QString& nsu) {
  return {{QStringLiteral("TRN_EMPRESA"), empresa(v)}, {QStringLiteral("TRN_NSU"), nsu}};
}

bool existeLinha(TFVendaRiziza& v, const QString& nsu) {
  return v.db()
      .selectFirst(QStringLiteral("TRN_NSU"), QStringLiteral("FROM TRNPREAUT WHERE TRN_EMPRESA = :E AND TRN_NSU = :N"),
                   {{QStringLiteral("E"), empresa(v)}, {QStringLiteral("N"), nsu}})
      .has_value();
}

// Updates the transaction's row; a transaction without one is left alone.
void atualizaLinha(TFVendaRiziza& v, const QString& nsu, const std::vector<std::pair<QString, QVariant>>& colunas) {
  v.db().atualiza(QStringLiteral("TRNPREAUT"), colunas, chave(v, nsu));
}

// Four slices of 250 characters of a long text.
std::vector<QString> fatias(const QString& s) {
  // Slices past the end come out empty and text beyond 1000 characters is dropped: 600 characters
  // give 250, 250, 100 and none.
  return {s.mid(0, 250), s.mid(250, 250), s.mid(500, 250), s.mid(750, 250)};
}

// The row of a new transaction, as the first request of it makes it.
void novaLinha(TFVendaRiziza& v, const QString& nsu, const QString& operadora, const QString& terminal,
               const QString& cartao, const QString& portador, const QDateTime& quando, const QString& status) {
  const auto c = fatias(portador);
  // The card goes in as the keyed hash from ChaveCartao, not as its number. If the key cannot be
  // read that call throws, and as this runs inside comNovaLinha's transaction before the
  // hand-over, no request goes out either.
  v.db().insere(QStringLiteral("TRNPREAUT"), {{QStringLiteral("TRN_EMPRESA"), empresa(v)},
                                              {QStringLiteral("TRN_NSU"), nsu},
                                              {QStringLiteral("TRN_OPERADORA"), operadora.left(20)},
                                              {QStringLiteral("TRN_CODIGOTERMINAL"), terminal.left(8)},
                                              {QStringLiteral("TRN_DATA"), quando.date()},
                                              {QStringLiteral("TRN_HORA"), quando.time()},
                                              {QStringLiteral("TRN_TRILHACARTAO"), ChaveCartao(cartao)},
                                              {QStringLiteral("TRN_COMPLEMENTO1"), c[0]},
                                              {QStringLiteral("TRN_COMPLEMENTO2"), c[1]},
                                              {QStringLiteral("TRN_COMPLEMENTO3"), c[2]},
                                              {QStringLiteral("TRN_COMPLEMENTO4"), c[3]},
                                              {QStringLiteral("TRN_STATUS"), status}});
}

// Lines common to the requests. The time and date lines and, for a new transaction, the row's
// TRN_DATA and TRN_HORA come from the one value passed in, so they cannot disagree around
// midnight; 14 March at 09:05:07 gives "090507" and "0314".
QStringList cabecalho(TFVendaRiziza& v, const char* tipo, const char* codigo, const QString& nsu,
                      const QString& operadora, const std::optional<QString>& nsuAdmin, const QString& terminal,
                      const QDateTime& quando) {
  const auto emp = v.db().selectFirst(QStringLiteral("EMP_CGC"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                      {{QStringLiteral("E"), empresa(v)}});
  QStringList l{TrnCentre::linha(0, 0, QString::fromLatin1(tipo)), TrnCentre::linha(11, 0, QString::fromLatin1(codigo)),
                TrnCentre::linha(1, 0, nsu), TrnCentre::linha(40, 0, operadora)};
  if (nsuAdmin) l << TrnCentre::linha(12, 0, *nsuAdmin);
  l << TrnCentre::linha(940, 0, QStringLiteral("003"))
    << TrnCentre::linha(942, 0, emp ? texto(*emp, "EMP_CGC") : QString()) << TrnCentre::linha(941, 0, terminal)
    << TrnCentre::linha(23, 0, quando.toString(QStringLiteral("hhmmss")))
    << TrnCentre::linha(22, 0, quando.toString(QStringLiteral("MMdd")));
  return l;
}

// The products of the transaction in key order (only the effected ones for an effect).
std::vector<Row> itens(TFVendaRiziza& v, const QString& nsu, bool soEfetivados) {
  return v.db().select(QStringLiteral("SELECT * FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = :E AND TRNI_NSU = :N") +
                           (soEfetivados ? QStringLiteral(" AND TRNI_EFETIVADO = 'True'") : QString()) +
                           QStringLiteral(" ORDER BY TRNI_EMPRESA, TRNI_NSU, TRNI_PRODUTO"),
                       {{QStringLiteral("E"), empresa(v)}, {QStringLiteral("N"), nsu}});
}

// 901 and the six lines of each product.
QStringList linhasItens(const std::vector<Row>& lista) {
  QStringList l{TrnCentre::linha(900, 0, QStringLiteral("0")),
                TrnCentre::linha(901, 0, QStringLiteral("%1").arg(lista.size(), 2, 10, QChar(u'0')))};
  int i = 0;
  for (const Row& it : lista) {
    // The quantity is sent as whole units: rounding to no decimals and dividing the raw value by
    // the scale leaves a plain integer, so 2.00 becomes 2 and goes out as "002".
    const qint64 qtde = valor(it, "TRNI_QTDE").rounded(0).raw() / Currency::kScale;
    // Bar codes are filled with zeros on the left to 13 places, "7891234" becoming
    // "0000007891234"; a longer one is not cut. aplicaItens pads the same way when it looks for
    // the product of a reply.
    l << TrnCentre::linha(902, i, texto(it, "TRNI_CODIGOBARRAS").trimmed().rightJustified(13, u'0'))
      << TrnCentre::linha(906, i, QStringLiteral("U"))
      << TrnCentre::linha(905, i, QStringLiteral("%1").arg(qtde, 3, 10, QChar(u'0')))
      << TrnCentre::linha(910, i, TrnCentre::centavos(valor(it, "TRNI_PRECOBRUTO")))
      << TrnCentre::linha(911, i, TrnCentre::centavos(valor(it, "TRNI_PRECOLIQUIDO")))
      << TrnCentre::linha(914, i, texto(it, "TRNI_COMPLEMENTOPROD"));
    ++i;
  }
  return l;
}

// On failure the input gate is opened before the dialog, since the operator has to be able to
// answer it, and it stays open when the caller gets false.
bool entrega(TrnCentre& canal, const QString& nsu, const QString& terminal, const QStringList& linhas) {
  if (canal.enviaRequisicao(nsu, terminal, linhas)) return true;
  vd::inputGate().unblock();
  vd::messageBox(canal.erro, kTitulo, vd::BoxIcon::Warning);
  return false;
}

// The row of a new transaction made (when it has none) and the request handed over as one step: a request
// the client never got leaves no row behind.
bool comNovaLinha(TFVendaRiziza& v, TrnCentre& canal, const QString& nsu, const QString& terminal,
                  const QStringList& linhas, const std::function<void()>& cria) {
  try {
    // SilentAbort leaves the lambda to undo the row, after entrega has already told the operator;
    // it is turned into false here, while other exceptions pass on to the caller.
    v.db().transaction([&] {
      // An existing row is kept as it is, status included, so the same number can be sent again
      // without inserting a duplicate.
      if (!existeLinha(v, nsu)) cria();
      if (!entrega(canal, nsu, terminal, linhas)) throw vd::SilentAbort();
    });
  } catch (const vd::SilentAbort&) {
    return false;
  }
  return true;
}

QString comInstrucao(QString mensagem, const QString& instrucao) {
  if (naoVazio(instrucao)) mensagem += QStringLiteral("\rInstrução para atendente : ") + instrucao;
  return mensagem;
}

std::optional<Currency> retorno(const QString& s) {
  if (!naoVazio(s)) return std::nullopt;
  return TrnCentre::ValorRetorno(s.trimmed());
}

// The item blocks of a reply applied to the transaction's products, matched by bar code: each product gets
// every value received so far that is not blank (a block without a field keeps the one before it).
void aplicaItens(TFVendaRiziza& v, const RespostaTrnCentre& r, const QString& nsu, bool efetivacao) {
  const auto lista = itens(v, nsu, false);
  QString dataHora, instrucao, statusMsg, aprovada, qtdeItem, liquido, loja, desconto, statusProd;
  auto guarda = [](QString& onde, const QString& s) {
    if (naoVazio(s)) onde = s;
  };
  guarda(dataHora, r.campo("015-000"));
  guarda(instrucao, r.instrucao());
  guarda(statusMsg, r.status());
  guarda(aprovada, r.campo("901-000"));
  for (const auto& item : r.itens) {
    // The values are taken over before the bar code is compared, so a block for a product outside
    // the list still feeds the following ones. With 12.50 in the first block and a blank price in
    // the second, both products get 12.50.
    guarda(qtdeItem, item.quantidade);
    guarda(liquido, item.precoLiquido);
    guarda(loja, item.precoLoja);
    guarda(desconto, item.desconto);
    guarda(statusProd, item.status);
    const QString barra = item.codigoBarras.trimmed();
    for (const Row& it : lista) {
      // The stored code may be shorter than the 13 places used in the request, so both sides are
      // padded. The loop has no break: two products with the same bar code are both updated.
      if (texto(it, "TRNI_CODIGOBARRAS").trimmed().rightJustified(13, u'0') != barra.rightJustified(13, u'0')) continue;
      std::vector<std::pair<QString, QVariant>> col;
      auto poe = [&](const char* c, const QString& s) {
        if (naoVazio(s)) col.emplace_back(QString::fromLatin1(c), s.trimmed());
      };
      auto numero = [&](const char* c, const QString& s) {
        if (naoVazio(s)) col.emplace_back(QString::fromLatin1(c), s.trimmed().toDouble());
      };
      auto dinheiro = [&](const char* c, const QString& s) {
        if (const auto x = retorno(s)) col.emplace_back(QString::fromLatin1(c), x->toDouble());
      };
      poe("TRNI_DATAHORATRANS", dataHora);
      poe("TRNI_INSTRUCAOATENDENTE", instrucao);
      poe("TRNI_STATUSMENSAGEM", statusMsg);
      numero("TRNI_QTDEAPROVADA", aprovada);
      // An effect leaves the approved item quantity and the discount of the retrieval untouched;
      // EnviaEfetivacaoTransacao still reads TRNI_DESCONTO afterwards to compute the benefit.
      if (!efetivacao) numero("TRNI_QTDEITEMAPROVADA", qtdeItem);
      dinheiro("TRNI_PRECOLIQUIDO", liquido);
      dinheiro("TRNI_VLRLOJA", loja);
      if (!efetivacao) {
        // The discount comes in five digits, three whole and two decimals.
        if (const auto d = retorno(desconto)) col.emplace_back(QStringLiteral("TRNI_DESCONTO"), d->toDouble());
      }
      poe("TRNI_STATUSPRODUTO", statusProd);
      if (!col.empty())
        v.db().atualiza(QStringLiteral("TRNPREAUTITEM"), col,
                        {{QStringLiteral("TRNI_EMPRESA"), empresa(v)},
                         {QStringLiteral("TRNI_NSU"), nsu},
                         {QStringLiteral("TRNI_PRODUTO"), it.value(QStringLiteral("TRNI_PRODUTO"))}});
    }
  }
}

// The evaluation of each product of the transaction whose product exists; the outcome of the last one, false
// when none exists. The products the operator chose not to keep are marked "X".
bool avaliaProdutos(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& nsu, const QString& instrucao,
                    bool soEfetivados) {
  bool resultado = false;
  // The rows are read again here, so the statuses are the ones aplicaItens has just stored; a
  // caller must apply the reply first.
  for (const Row& it : itens(v, nsu, soEfetivados)) {
    const auto pro = v.db().selectFirst(
        QStringLiteral("PRO_DESCRICAO"), QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
        {{QStringLiteral("E"), empresa(v)}, {QStringLiteral("B"), texto(it, "TRNI_CODIGOBARRAS")}});
    if (!pro) continue;
    bool mantido = true;
    resultado = AvaliaProduto(v, tela, texto(it, "TRNI_CODIGOBARRAS"), texto(*pro, "PRO_DESCRICAO"),
                              texto(it, "TRNI_STATUSPRODUTO"), instrucao, mantido);
    // The flag is just a mark at this point; RecebePreAutorizacao deletes the flagged rows once
    // the whole list has been gone through.
    if (!mantido)
      v.db().atualiza(QStringLiteral("TRNPREAUTITEM"), {{QStringLiteral("TRNI_FLAG"), QStringLiteral("X")}},
                      {{QStringLiteral("TRNI_EMPRESA"), empresa(v)},
                       {QStringLiteral("TRNI_NSU"), nsu},
                       {QStringLiteral("TRNI_PRODUTO"), it.value(QStringLiteral("TRNI_PRODUTO"))}});
  }
  return resultado;
}

void recebendo(TelaTrnCentre* tela, const QString& texto) {
  QApplication::processEvents();
  if (tela) tela->mensagem(texto);
}

// The status is compared as a number, so "00" and "0" are alike. 0, 9 and 25 to 29 approve; blank,
// 21 to 24 and above 40 refuse with a message. What remains, such as 5, 30 or text, is a refusal
// with mostra false, which shows nothing.
QString statusPorExtenso(const QString& status, bool& aprovado, bool& mostra) {
  const QString s = status.trimmed();
  mostra = true;
  aprovado = false;
  if (s.isEmpty()) return QStringLiteral("Processo realizado com erro, não obteve retorno do servidor! Recusado.");
  bool ok = false;
  const int n = s.toInt(&ok);
  if (ok && (n == 0 || n == 9)) {
    aprovado = true;
    return QStringLiteral("Processo realizado com sucesso! Aprovado.");
  }
  if (ok && n >= 25 && n <= 29) {
    aprovado = true;
    return QStringLiteral("Processo realizado com sucesso, iniciado um processo de autorização direta! Aceito.");
  }
  // Has to stand before the test for codes above 40, which would otherwise give 42 the general
  // refusal without the mention of the card.
  if (ok && n == 42) return QStringLiteral("Processo realizado com erro! Recusado, necessita leitura do cartão");
  if (ok && (n == 21 || n == 22 || n == 23 || n == 24 || n > 40))
    return QStringLiteral("Processo realizado com erro! Recusado.");
  mostra = false;
  return {};
}

}  // namespace

QString ChaveCartao(const QString& cartao) {
  // The installation's own key, made once; without it a stored hash tells nothing about the card. A damaged
  // key is not replaced: the transactions stored under it could no longer be found.
  QByteArray chave;
  try {
    // Key errors become a runtime_error with a readable message; nothing is hashed without the
    // key, so novaLinha cannot store a row for the card.
    chave = vd::readKeyFile(vd::programFile(QStringLiteral("TrnCentre.key")), true);
  } catch (const vd::KeyFileError& e) {
    throw std::runtime_error(e.reason == vd::KeyFileError::Reason::Damaged
                                 ? "A chave de cartões da instalação (TrnCentre.key) está danificada."
                                 : "Não foi possível criar a chave de cartões da instalação (TrnCentre.key).");
  }
  // HMAC-SHA256 written as 64 hex characters. The card is trimmed first, so blanks left around it
  // do not give the same card a different value.
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(cartao.trimmed().toUtf8(), chave, QCryptographicHash::Sha256).toHex());
}

QStringList Cabecalho(TFVendaRiziza& v, const char* tipo, const char* codigo, const QString& nsu,
                      const QString& operadora, const std::optional<QString>& nsuAdmin, const QString& terminal) {
  return cabecalho(v, tipo, codigo, nsu, operadora, nsuAdmin, terminal, vd::clock().now());
}

QString CartaoMascarado(const QString& cartao) {
  const QString c = cartao.trimmed();
  // Sixteen characters come out as twelve asterisks and the last four; a text of four or fewer
  // comes back trimmed but otherwise as it is.
  return c.size() <= 4 ? c : QString(c.size() - 4, u'*') + c.right(4);
}

QString CartaoDaTransacao(const QString& nsu) {
  // An unknown number gives an empty string, which EfetivaTransacaoDaVenda takes as a card not
  // read in this run. The key is compared as given, untrimmed, so it must be the same text that
  // was used at the retrieval.
  return cartoes().value(nsu);
}

QString LeCartaoMagnetico(TFVendaRiziza& v, const QString& operadora) {
  // The empty text's length right-aligned in four places, then blanks: the buffer the library fills.
  QString buffer = QStringLiteral("   0") + QString(396, u' ');
  // A station without the pin pad and a negative answer end alike: gate open, operator told, empty
  // string returned. On success the gate is left as it was.
  if (!v.devices.pinPadTrnCentre || v.devices.pinPadTrnCentre->GetTrack(buffer, operadora) < 0) {
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("Erro ao efetuar a leitura do cartão magnético!"), vd::applicationTitle(),
                   vd::BoxIcon::Warning);
    return {};
  }
  // The library may leave its terminator and the buffer's blanks behind the card data.
  const qsizetype fim = buffer.indexOf(QChar());
  return (fim >= 0 ? buffer.left(fim) : buffer).trimmed();
}

TrnCentre Canal(const TFVendaRiziza& v) {
  return TrnCentre(vd::mapWindowsPath(v.estacao().CaminhoTrnCentre));
}

bool AvaliaStatus(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& status, const QString& instrucao) {
  // The gate is opened for the dialogs and closed again at the end, whatever it was on entry, so
  // whoever calls this has to open it once the work is over.
  vd::inputGate().unblock();
  // This notice does not change the result. It reads the number from the screen object, so a
  // method that receives a new number stores it there before calling; without a screen, as for the
  // effect, the notice is skipped.
  if (tela && !naoVazio(tela->NsuAdministradora))
    vd::messageBox(QStringLiteral("NSU da Adminstradora não foi capturado na resposta, por favor tente enviar "
                                  "novamente!"),
                   kTitulo, vd::BoxIcon::Information);
  bool aprovado = false, mostra = false;
  const QString mensagem = statusPorExtenso(status, aprovado, mostra);
  if (mostra) vd::messageBox(comInstrucao(mensagem, instrucao), kTitulo, vd::BoxIcon::Information);
  // For 21 and 42 the refusal is shown first, then the screen asks for what was lacking; the
  // result stays false, since the data still has to go out in a new request.
  if (tela && status.trimmed() == u"21") tela->pedeDadosPortador();
  if (tela && status.trimmed() == u"42") tela->pedeCartao();
  (void)v;
  vd::inputGate().block();
  return aprovado;
}

// Judges one product on a scale of its own: 0 to 9 all approve here, while statusPorExtenso
// accepts just 0 and 9 of these. A code such as 15 or 30 fits no branch and returns false without
// a dialog, with mantido still true.
bool AvaliaProduto(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& codigoBarras, const QString& descricao,
                   const QString& status, const QString& instrucao, bool& mantido) {
  vd::inputGate().unblock();
  mantido = true;
  const QString inicio = QStringLiteral("Produto: ") + codigoBarras + QStringLiteral(" - ") + descricao;
  const QString s = status.trimmed();
  bool ok = false;
  const int n = s.toInt(&ok);
  bool resultado = false;
  if (s.isEmpty()) {
    vd::messageBox(comInstrucao(inicio + QStringLiteral(", Não obteve resposta do servidor!. Recusado."), instrucao),
                   kTitulo, vd::BoxIcon::Information);
  } else if (ok && n >= 0 && n <= 9) {
    vd::messageBox(comInstrucao(inicio + QStringLiteral(" Aprovado."), instrucao), kTitulo, vd::BoxIcon::Information);
    resultado = true;
  } else if (ok && n == 21) {
    vd::messageBox(
        comInstrucao(inicio + QStringLiteral(", Solicitação Dados Complementares de Produto. Recusado."), instrucao),
        kTitulo, vd::BoxIcon::Information);
    if (tela && tela->registroOperadora && naoVazio(tela->registroOperadora->SolicitaProduto))
      tela->pedeComplementoProduto();
  } else if (ok && n > 40) {
    vd::messageBox(comInstrucao(inicio + QStringLiteral(", Produto sem benefícios adicionais e o estabelecimento deve "
                                                        "seguir sua política normal de descontos. Recusado."),
                                instrucao),
                   kTitulo, vd::BoxIcon::Information);
    mantido = ::funcoes::PerguntaSimNao(kTitulo, QStringLiteral("Mantém produto?"));
    resultado = v.sale.HabilitaTrnCentre;
  }
  vd::inputGate().block();
  return resultado;
}

bool PerguntaNovaTentativa() {
  // The gate is left open after the answer; a caller that tries again has to close it itself.
  vd::inputGate().unblock();
  return ::funcoes::PerguntaSimNao(kTitulo, QStringLiteral("157 – Autorizador não responde. Tentar novamente ?"));
}

Currency AtualizaTotalPreAutorizacao(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& nsu) {
  Currency total;
  // Each product is rounded before it is added, so the total matches the sum of the lines: 2 at
  // 10.50 and 3 at 4.20 give 21.00 + 12.60 = 33.60, shown as "R$ 33,60".
  for (const Row& it : itens(v, nsu, false))
    total += (valor(it, "TRNI_QTDE") * valor(it, "TRNI_PRECOLIQUIDO")).rounded(2);
  if (tela)
    tela->total(
        QStringLiteral("R$ ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total.toDouble(), 'f', 2),
        v.sale.HabilitaTrnCentre);
  return total;
}

bool EnviaElegibilidade(TFVendaRiziza& v, TrnCentre& canal, const QString& operadora, const QString& cartao,
                        const QString& portador, const QString& nsu, const QString& terminal) {
  const QDateTime quando = vd::clock().now();
  QStringList l = cabecalho(v, "0100", "800000", nsu, operadora, std::nullopt, terminal, quando);
  l << TrnCentre::linha(953, 0, cartao) << TrnCentre::linha(4, 0, QStringLiteral("REA"))
    << TrnCentre::linha(949, 0, portador.trimmed());
  // The row starts at "E" only when this number has none yet; a repeated eligibility keeps the row
  // as it was until its reply sets "R".
  return comNovaLinha(v, canal, nsu, terminal, l,
                      [&] { novaLinha(v, nsu, operadora, terminal, cartao, portador, quando, QStringLiteral("E")); });
}

bool EnviaPreAutorizacao(TFVendaRiziza& v, TrnCentre& canal, const QString& operadora, const QString& cartao,
                         const QString& nsuAdmin, const QString& nsu, const QString& terminal) {
  const auto lista = itens(v, nsu, false);
  if (lista.empty()) {
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("Nenhum produto gravado para a Pré-Autorização!"), kTitulo, vd::BoxIcon::Warning);
    return false;
  }
  QStringList l = cabecalho(v, "0100", "800200", nsu, operadora, nsuAdmin, terminal, vd::clock().now());
  l << TrnCentre::linha(953, 0, cartao) << linhasItens(lista);
  if (!entrega(canal, nsu, terminal, l)) return false;
  // Done after the hand-over, so a failed delivery leaves the row at its former status and count.
  atualizaLinha(
      v, nsu,
      {{QStringLiteral("TRN_ITENSENVIADOS"), int(lista.size())}, {QStringLiteral("TRN_STATUS"), QStringLiteral("P")}});
  return true;
}

bool EnviaRecuperacaoPreAutorizacao(TFVendaRiziza& v, TrnCentre& canal, const QString& operadora, const QString& cartao,
                                    const QString& portador, const QString& nsu, const QString& nsuAdmin,
                                    const QString& terminal) {
  QStringList l = cabecalho(v, "0100", "800500", nsu, operadora, nsuAdmin, terminal, vd::clock().now());
  l << TrnCentre::linha(953, 0, cartao) << TrnCentre::linha(4, 0, QStringLiteral("REA"))
    << TrnCentre::linha(949, 0, portador) << TrnCentre::linha(900, 0, QStringLiteral("0"));
  if (!entrega(canal, nsu, terminal, l)) return false;
  // Kept for the effect of the sale, in memory only.
  cartoes().insert(nsu, cartao);
  atualizaLinha(v, nsu, {{QStringLiteral("TRN_STATUS"), QStringLiteral("U")}});
  return true;
}

bool RecebeElegibilidade(TFVendaRiziza& v, TelaTrnCentre* tela, const RespostaTrnCentre& r, const QString& nsu) {
  recebendo(tela, QStringLiteral("Recebendo mensagem do Transaction Centre..."));
  // A reply without field 012-000 leaves the number the screen already had. It must be in place
  // before AvaliaStatus, which warns when it is blank.
  if (tela && r.campos.contains(QStringLiteral("012-000"))) tela->NsuAdministradora = r.campo("012-000").trimmed();
  const auto p = fatias(r.campo("948-000"));
  // The reply is stored before it is evaluated, so the row holds it while the dialogs wait for the
  // operator, and a refusal is recorded like an approval.
  atualizaLinha(v, nsu,
                {{QStringLiteral("TRN_NSUADMIN"), r.campo("012-000").trimmed()},
                 {QStringLiteral("TRN_DATAHORATRANS"), r.campo("015-000")},
                 {QStringLiteral("TRN_INSTRUCAOATENDENTE"), r.instrucao()},
                 {QStringLiteral("TRN_STATUSMENSAGEM"), r.status()},
                 {QStringLiteral("TRN_PARAMCOMPLEMENTAR1"), p[0]},
                 {QStringLiteral("TRN_PARAMCOMPLEMENTAR2"), p[1]},
                 {QStringLiteral("TRN_PARAMCOMPLEMENTAR3"), p[2]},
                 {QStringLiteral("TRN_PARAMCOMPLEMENTAR4"), p[3]},
                 {QStringLiteral("TRN_STATUS"), QStringLiteral("R")}});
  return AvaliaStatus(v, tela, r.status(), r.instrucao());
}

bool RecebePreAutorizacao(TFVendaRiziza& v, TelaTrnCentre* tela, const RespostaTrnCentre& r, const QString& nsu) {
  recebendo(tela, QStringLiteral("Recebendo mensagem do Transaction Centre..."));
  bool resultado = false;
  // Products and row change together or not at all; the dialogs come after the transaction, so it
  // is not held open while the operator reads them.
  v.db().transaction([&] {
    aplicaItens(v, r, nsu, false);
    atualizaLinha(v, nsu,
                  {{QStringLiteral("TRN_ITENSAPROVADOS"), r.campo("901-000").trimmed().toInt()},
                   {QStringLiteral("TRN_STATUS"), QStringLiteral("A")}});
  });
  if (tela) tela->atualizaProdutos();
  AvaliaStatus(v, tela, r.status(), r.instrucao());
  resultado = avaliaProdutos(v, tela, nsu, r.instrucao(), false);
  // A product the operator did not keep leaves the pre-authorisation.
  v.db().exec(QStringLiteral("DELETE FROM TRNPREAUTITEM WHERE TRNI_EMPRESA = :E AND TRNI_NSU = :N AND TRNI_FLAG = 'X'"),
              {{QStringLiteral("E"), empresa(v)}, {QStringLiteral("N"), nsu}});
  if (tela) tela->atualizaProdutos();
  return resultado;
}

bool RecebeRecuperacaoPreAutorizacao(TFVendaRiziza& v, TelaTrnCentre* tela, const RespostaTrnCentre& r,
                                     const QString& nsu) {
  recebendo(tela, QStringLiteral("Recebendo mensagem do Transaction Centre..."));
  v.db().transaction([&] {
    aplicaItens(v, r, nsu, false);
    atualizaLinha(v, nsu,
                  {{QStringLiteral("TRN_ITENSAPROVADOS"), r.campo("901-000").trimmed().toInt()},
                   {QStringLiteral("TRN_STATUS"), QStringLiteral("U")}});
  });
  if (tela) {
    tela->NsuAdministradora = r.campo("012-000").trimmed();
    tela->atualizaProdutos();
  }
  AvaliaStatus(v, tela, r.status(), r.instrucao());
  const bool resultado = avaliaProdutos(v, tela, nsu, r.instrucao(), false);
  // The store price of a product without discount becomes its net price, and the store price takes the same
  // percentage off again.
  v.db().transaction([&] {
    for (const Row& it : itens(v, nsu, false)) {
      // The rearrangement applies to a zero discount with a store price above zero and below the
      // net price, which also rules out a zero divisor in the percentage.
      const Currency liquido = valor(it, "TRNI_PRECOLIQUIDO"), loja = valor(it, "TRNI_VLRLOJA");
      // A product the reply gave no store price keeps its prices.
      if (valor(it, "TRNI_DESCONTO") != Currency() || !(loja < liquido) || loja <= Currency()) continue;
      // With net 100.00 and store 80.00, p is 100 - 80 * 100 / 100 = 20.00, the new store price is
      // 80 - 80 * 20 / 100 = 64.00, and the row ends with net 80.00 and store 64.00.
      const Currency p = (Currency::fromUnits(100) - loja * Currency::fromUnits(100) / liquido).rounded(2);
      const Currency novaLoja = (loja - loja * p / Currency::fromUnits(100)).rounded(2);
      v.db().atualiza(QStringLiteral("TRNPREAUTITEM"),
                      {{QStringLiteral("TRNI_PRECOLIQUIDO"), loja.toDouble()},
                       {QStringLiteral("TRNI_VLRLOJA"), novaLoja.toDouble()}},
                      {{QStringLiteral("TRNI_EMPRESA"), empresa(v)},
                       {QStringLiteral("TRNI_NSU"), nsu},
                       {QStringLiteral("TRNI_PRODUTO"), it.value(QStringLiteral("TRNI_PRODUTO"))}});
    }
  });
  if (tela) tela->atualizaProdutos();
  return resultado;
}

Efetivacao EnviaEfetivacaoTransacao(TFVendaRiziza& v, const QString& operadora, const QString& cartao,
                                    const QString& nsu, const QString& nsuAdmin, const QString& terminal,
                                    const QString& documento) {
  Efetivacao e;
  TrnCentre canal = Canal(v);
  MensagemTrnCentre(v, QStringLiteral("Enviando mensagem de Efetivação de Transação ao Transaction Centre..."));
  QStringList l = cabecalho(v, "0200", "800300", nsu, operadora, nsuAdmin, terminal, vd::clock().now());
  // Just the products marked by AplicaPreAutorizacao go into the effect, with the price charged;
  // products authorised but not sold stay out.
  l << TrnCentre::linha(953, 0, cartao) << TrnCentre::linha(2, 0, documento) << linhasItens(itens(v, nsu, true));
  if (!entrega(canal, nsu, terminal, l)) return e;
  // The row is at "F" from the hand-over, before the answer is known. When none comes it is still
  // there on return, and EfetivaTransacaoDaVenda writes the earlier status back.
  atualizaLinha(v, nsu, {{QStringLiteral("TRN_STATUS"), QStringLiteral("F")}});
  QApplication::processEvents();
  const auto r = canal.aguardaResposta();
  if (!r) {
    vd::inputGate().unblock();
    vd::messageBox(canal.erro, kTitulo, vd::BoxIcon::Warning);
    return e;
  }
  MensagemTrnCentre(v, QStringLiteral("Recebendo mensagem de Efetivação de \rTransação do Transaction Centre..."));
  e.cupom = r->comprovante;
  v.db().transaction([&] {
    aplicaItens(v, *r, nsu, true);
    std::vector<std::pair<QString, QVariant>> col{
        {QStringLiteral("TRN_ITENSAPROVADOS"), r->campo("901-000").trimmed().toInt()},
        {QStringLiteral("TRN_STATUS"), QStringLiteral("F")},
        {QStringLiteral("TRN_LOTE"), r->campo("014-000")},
        {QStringLiteral("TRN_CODAUTOR"), r->campo("013-000")}};
    if (const auto x = retorno(r->campo("921-000"))) col.emplace_back(QStringLiteral("TRN_VLRTOTALLIQ"), x->toDouble());
    if (const auto x = retorno(r->campo("922-000")))
      col.emplace_back(QStringLiteral("TRN_VLRTOTALVISTA"), x->toDouble());
    atualizaLinha(v, nsu, col);
  });
  // A refusal carries no product of its own: the products still hold the statuses of their retrieval, which must
  // not turn the refusal into an approval.
  e.aprovada =
      AvaliaStatus(v, nullptr, r->status(), r->instrucao()) && avaliaProdutos(v, nullptr, nsu, r->instrucao(), true);
  // Computed after the reply's prices are stored. A product with no discount, net 80.00 and store
  // 64.00 adds 16.00; one with a discount, or with a store price not below the net, adds nothing.
  for (const Row& it : itens(v, nsu, true)) {
    const Currency liquido = valor(it, "TRNI_PRECOLIQUIDO"), loja = valor(it, "TRNI_VLRLOJA");
    if (valor(it, "TRNI_DESCONTO") == Currency() && loja < liquido) e.desconto += liquido - loja;
  }
  return e;
}

Pagamento EnviaTransacaoPagamento(TFVendaRiziza& v, TelaTrnCentre* tela, const QString& operadora, const QString& nsu,
                                  const QString& terminal, const QString& cartao, const QString& documento,
                                  const QString& portador, Currency valorPagamento) {
  Pagamento p;
  TrnCentre canal = Canal(v);
  MensagemTrnCentre(v, QStringLiteral("Enviando mensagem de Transação de Pagamento ao Transaction Centre..."));
  // The sale form's progress panel goes once the payment is over, whatever its end.
  const auto escondePainel = qScopeGuard([&] { MensagemTrnCentre(v, QString()); });
  const QDateTime quando = vd::clock().now();
  QStringList l = cabecalho(v, "0200", "900300", nsu, operadora, std::nullopt, terminal, quando);
  l << TrnCentre::linha(953, 0, cartao) << TrnCentre::linha(4, 0, QStringLiteral("REA"))
    << TrnCentre::linha(3, 0, TrnCentre::centavos(valorPagamento)) << TrnCentre::linha(949, 0, portador)
    << TrnCentre::linha(2, 0, documento);
  // A new row is made at "G", a status EfetivaTransacaoDaVenda takes as nothing to effect, so the
  // row of a card payment does not trigger a benefit request.
  if (!comNovaLinha(v, canal, nsu, terminal, l,
                    [&] { novaLinha(v, nsu, operadora, terminal, cartao, portador, quando, QStringLiteral("G")); }))
    return p;
  QApplication::processEvents();
  const auto r = canal.aguardaResposta();
  if (!r) {
    // Nobody answered: the row stays at "G" with no authoriser's number, and nothing is paid.
    vd::inputGate().unblock();
    vd::messageBox(canal.erro, kTitulo, vd::BoxIcon::Warning);
    return p;
  }
  recebendo(tela, QStringLiteral("Recebendo mensagem de Transação de pagamento do TRNCentre..."));
  if (tela) tela->NsuAdministradora = r->campo("012-000").trimmed();
  std::vector<std::pair<QString, QVariant>> col{{QStringLiteral("TRN_NSUADMIN"), r->campo("012-000").trimmed()},
                                                {QStringLiteral("TRN_DATAHORATRANS"), r->campo("015-000")},
                                                {QStringLiteral("TRN_INSTRUCAOATENDENTE"), r->instrucao()},
                                                {QStringLiteral("TRN_STATUSMENSAGEM"), r->status()},
                                                {QStringLiteral("TRN_STATUS"), QStringLiteral("G")},
                                                {QStringLiteral("TRN_LOTE"), r->campo("014-000")},
                                                {QStringLiteral("TRN_CODAUTOR"), r->campo("013-000")},
                                                {QStringLiteral("TRN_CPFCNPJ"), r->campo("007-000")}};
  if (const auto x = retorno(r->campo("003-000"))) col.emplace_back(QStringLiteral("TRN_VLRPAGAMENTO"), x->toDouble());
  // Written before the status is judged, so a refused payment also keeps in its row what the reply
  // said about it.
  atualizaLinha(v, nsu, col);
  if (tela) tela->mensagem(QStringLiteral("Mensagem de Transação de pagamento recebida com sucesso!"));
  p.aprovado = AvaliaStatus(v, tela, r->status(), r->instrucao());
  p.cupom = r->comprovante;
  // AvaliaStatus ended with the gate closed, so it has to be opened here; the operator could
  // otherwise not go on after the screen closes.
  vd::inputGate().unblock();
  if (tela) tela->fecha();
  return p;
}

}  // namespace riziza::trncentre
