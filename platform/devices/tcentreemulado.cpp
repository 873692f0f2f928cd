/*
 * Plays the client's side of the file exchange inside the waiting program. Each pause passed to
 * sleepMs runs atende, which takes at most one request file, splits it into fields and picks the
 * answer from the request type, the next script and the transaction code. The reply is written
 * under the request's own file name, where TrnCentre looks for it. Transactions, stored
 * pre-authorisations and the NSU counter last between calls, so annulments, confirmations and
 * retrievals depend on the requests taken before them.
 */
#include "platform/devices/tcentreemulado.h"

#include <QDir>
#include <QFile>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "platform/devices/tcentre.h"

namespace vd::devices {

EmulatedTrnCentre::EmulatedTrnCentre(QString pasta) : pasta_(std::move(pasta)) {
  // Both folders must exist before the program writes its first request; mkpath also creates
  // missing parents and accepts existing folders.
  QDir().mkpath(pasta_ + QStringLiteral("/Req"));
  QDir().mkpath(pasta_ + QStringLiteral("/Resp"));
}

void EmulatedTrnCentre::sleepMs(int ms) {
  esperadoMs += ms;
  // Answering within the pause means the reply is already there when aguardaResposta looks again.
  atende();
  if (tambem) tambem->sleepMs(ms);
}

bool EmulatedTrnCentre::atende() {
  const QDir req(pasta_ + QStringLiteral("/Req"));
  // The filter passes over a ".txt" not yet handed over. Sorting by name puts NSU 00000007 before
  // 00000012, whichever came first.
  const QStringList pedidos = req.entryList({QStringLiteral("*.001")}, QDir::Files, QDir::Name);
  if (pedidos.isEmpty()) return false;
  const QString arquivo = req.filePath(pedidos.first());
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QMap<QString, QString> pedido;
  for (QString l : cp1252::decode(f.readAll()).split(u'\n')) {
    if (l.endsWith(u'\r')) l.chop(1);
    if (l.size() >= 10) pedido[l.left(7)] = l.mid(10);
  }
  f.close();

  const QString tipo = pedido.value(QStringLiteral("000-000"));
  const QString nsu = pedido.value(QStringLiteral("001-000"));
  // Both NSUs must match. The pointer leads into transacoes_, so it must not be kept across a
  // push_back.
  auto transacao = [&]() -> Transacao* {
    for (auto& t : transacoes_)
      if (t.nsu == nsu && t.nsuAdmin == pedido.value(QStringLiteral("012-000"))) return &t;
    return nullptr;
  };
  // Handled before the scripts, so a confirmation uses none up and is taken even while SemResposta
  // stands first.
  if (tipo == u"0202") {  // confirmation: taken, never answered
    requisicoes_.push_back(pedido);
    QFile::remove(arquivo);
    if (Transacao* t = transacao()) t->estado = Estado::Confirmada;
    return true;
  }

  Roteiro r;
  if (!roteiros_.empty()) {
    r = roteiros_.front();
    roteiros_.erase(roteiros_.begin());
  }
  if (r.resultado == Resultado::SemResposta) {
    // Not running: the request stays and so does every later one, until the program takes it back.
    roteiros_.insert(roteiros_.begin(), r);
    // Leaves before the request is recorded, so requisicoes_ does not list it.
    return false;
  }
  requisicoes_.push_back(pedido);
  QFile::remove(arquivo);

  QStringList linhas;
  // The counter moves on only where a transaction is stored, so refusals and malformed replies use
  // up no number.
  const QString nsuAdmin = QStringLiteral("%1").arg(proximoNsu_, 12, 10, QChar(u'0'));
  if (r.resultado == Resultado::Malformada) {
    // There is no 009-000 line and the second line has no dash in fourth place, so leResposta
    // refuses the reply and sets it aside.
    linhas << TrnCentre::linha(12, 0, nsuAdmin) << QStringLiteral("RESPOSTA INCOMPLETA");
  } else if (r.resultado == Resultado::Recusa) {
    linhas << TrnCentre::linha(9, 0, QStringLiteral("57")) << TrnCentre::linha(30, 0, r.instrucao);
  } else if (tipo == u"0420") {
    Transacao* t = transacao();
    // Only a pending transaction can be annulled: a second annulment, or one after the
    // confirmation, gets "57".
    const bool achou = t && t->estado == Estado::Pendente;
    if (achou) t->estado = Estado::Anulada;
    linhas << TrnCentre::linha(9, 0, achou ? QStringLiteral("00") : QStringLiteral("57"))
           << TrnCentre::linha(12, 0, pedido.value(QStringLiteral("012-000"))) << TrnCentre::linha(30, 0, r.instrucao);
  } else if (const QString codigo = pedido.value(QStringLiteral("011-000")); codigo == u"800000") {
    ++proximoNsu_;
    transacoes_.push_back({nsu, nsuAdmin, Currency()});
    linhas << TrnCentre::linha(9, 0, r.status) << TrnCentre::linha(12, 0, nsuAdmin)
           << TrnCentre::linha(15, 0, QStringLiteral("091730102026")) << TrnCentre::linha(30, 0, r.instrucao);
  } else if (codigo == u"800200" || codigo == u"800500" || (codigo == u"800300" && tipo == u"0200")) {
    // The products asked (a retrieval gets those of the stored pre-authorisation).
    QList<QMap<QString, QString>> produtos;
    if (codigo == u"800500") {
      // An NSU with no stored pre-authorisation gives an empty list: the reply then says "00"
      // products and has no item blocks.
      produtos = preAutorizacoes_.value(nsu);
    } else {
      // A missing or unreadable count becomes 0. Product i is read from keys such as "902-000" and
      // "911-000" for the first.
      const int n = pedido.value(QStringLiteral("901-000")).toInt();
      for (int i = 0; i < n; ++i) {
        QMap<QString, QString> p;
        for (const char* c : {"902", "905", "910", "911"})
          p[QString::fromLatin1(c)] =
              pedido.value(QStringLiteral("%1-%2").arg(QLatin1String(c)).arg(i, 3, 10, QChar(u'0')));
        produtos << p;
      }
      // Kept for a later 800500 with the same NSU; a repeated pre-authorisation replaces the
      // earlier one.
      if (codigo == u"800200") preAutorizacoes_[nsu] = produtos;
    }
    linhas << TrnCentre::linha(9, 0, r.status) << TrnCentre::linha(12, 0, pedido.value(QStringLiteral("012-000")))
           << TrnCentre::linha(15, 0, QStringLiteral("091730102026")) << TrnCentre::linha(30, 0, r.instrucao)
           << TrnCentre::linha(901, 0, QStringLiteral("%1").arg(produtos.size(), 2, 10, QChar(u'0')));
    // Totals in cents for the effect: net prices "0001250" and "0000750" give "0002000" in field
    // 921. Field 922 adds up the store prices, which fall back on the net price.
    Currency liquido, loja;
    for (int i = 0; i < produtos.size(); ++i) {
      // Products beyond the scripted ones get the defaults: status "00", no discount and the store
      // price equal to the net one.
      const Produto p = i < int(r.produtos.size()) ? r.produtos[i] : Produto{};
      const QString preco = produtos[i].value(QStringLiteral("911"));
      const QString precoLoja = p.precoLoja.isEmpty() ? preco : p.precoLoja;
      liquido += Currency::fromRaw(preco.toLongLong() * (Currency::kScale / 100));
      loja += Currency::fromRaw(precoLoja.toLongLong() * (Currency::kScale / 100));
      // 919 has to come last in each block, because leResposta closes the item on it.
      linhas << TrnCentre::linha(902, i, produtos[i].value(QStringLiteral("902")))
             << TrnCentre::linha(905, i, produtos[i].value(QStringLiteral("905")))
             << TrnCentre::linha(909, i, p.desconto.isEmpty() ? QStringLiteral("00000") : p.desconto)
             << TrnCentre::linha(911, i, preco) << TrnCentre::linha(912, i, precoLoja)
             << TrnCentre::linha(919, i, p.status);
    }
    if (codigo == u"800300") {
      linhas << TrnCentre::linha(921, 0, TrnCentre::centavos(liquido))
             << TrnCentre::linha(922, 0, TrnCentre::centavos(loja)) << TrnCentre::linha(13, 0, QStringLiteral("A1B2C3"))
             << TrnCentre::linha(14, 0, QStringLiteral("0000000042"))
             << TrnCentre::linha(28, 0, QStringLiteral("%1").arg(r.comprovante.size(), 2, 10, QChar(u'0')));
      // Numbered from 000 without gaps, or leResposta would skip lines.
      for (int i = 0; i < r.comprovante.size(); ++i) linhas << TrnCentre::linha(29, i, r.comprovante[i]);
    }
  } else {
    // Whatever matched no case above is treated as a payment, including code 800300 under a type
    // other than "0200". Field 003 is in cents: "0001250" is stored as 12.50 and sent back
    // unchanged.
    ++proximoNsu_;
    const QString valor = pedido.value(QStringLiteral("003-000"));
    transacoes_.push_back({nsu, nsuAdmin, Currency::fromRaw(valor.toLongLong() * (Currency::kScale / 100))});
    linhas << TrnCentre::linha(9, 0, r.status) << TrnCentre::linha(12, 0, nsuAdmin)
           << TrnCentre::linha(15, 0, QStringLiteral("091730102026")) << TrnCentre::linha(30, 0, r.instrucao)
           << TrnCentre::linha(3, 0, valor) << TrnCentre::linha(13, 0, QStringLiteral("A1B2C3"))
           << TrnCentre::linha(14, 0, QStringLiteral("0000000042"))
           << TrnCentre::linha(28, 0, QStringLiteral("%1").arg(r.comprovante.size(), 2, 10, QChar(u'0')));
    for (int i = 0; i < r.comprovante.size(); ++i) linhas << TrnCentre::linha(29, i, r.comprovante[i]);
  }
  // Written whole before it appears under the name the program looks for.
  writeFileAtomic(pasta_ + QStringLiteral("/Resp/") + pedidos.first(),
                  cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  return true;
}

}  // namespace vd::devices
