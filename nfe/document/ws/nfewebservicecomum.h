#pragma once
// Text helpers shared by the SEFAZ clients' sources (not part of the layer's interface).
#include <QString>
#include <QStringList>
#include <algorithm>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfens.h"

namespace vd::nfe::servicos {

inline QString ns() {
  return QString::fromLatin1(kNamespaceNFe);
}

inline QString el(const QString& tag, const QString& valor) {
  return u'<' + tag + u'>' + valor + QStringLiteral("</") + tag + u'>';
}

// Every element of that name in a text this client wrote (the signed event batch), whole (start
// tag to end tag), in document order.
inline QStringList grupos(const QString& xml, const QString& nome) {
  QStringList r;
  const QString abre = u'<' + nome;
  const QString fecha = QStringLiteral("</") + nome + u'>';
  qsizetype p = 0;
  while ((p = xml.indexOf(abre, p)) >= 0) {
    const QChar c = p + abre.size() < xml.size() ? xml[p + abre.size()] : QChar();
    if (c != u'>' && c != u' ') {
      p += abre.size();
      continue;
    }
    const qsizetype f = xml.indexOf(fecha, p);
    if (f < 0) break;
    r << xml.mid(p, f + fecha.size() - p);
    p = f + fecha.size();
  }
  return r;
}

inline QString semDeclaracaoUTF8(const QString& xml) {
  QString t = xml;
  t.remove(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  return t;
}

// A request as it travels inside the SOAP body: without a declaration of its own.
inline QString corpoDaMensagem(const QString& xml) {
  QString t = xml.trimmed();
  if (t.startsWith(QLatin1String("<?xml"))) t = t.mid(t.indexOf(QLatin1String("?>")) + 2).trimmed();
  return t;
}

inline QString textoAmbiente(TdfeTipoAmbiente amb) {
  return amb == taProducao ? QStringLiteral("1") : QStringLiteral("2");
}

// Writes a request message at the given version and returns it ready for the SOAP body.
template <class Mensagem>
inline QString mensagemGerada(Mensagem& m, const QString& versao) {
  m.Versao = versao;
  m.GerarXML();
  return corpoDaMensagem(m.Gerador.ArquivoFormatoXML);
}

inline bool chaveValida(const QString& s) {
  return s.size() == 44 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// A receipt number names the files of its batch only when it is one (digits only): it comes from
// the reply, and a file name must never be chosen by what a server sent.
inline bool reciboValido(const QString& s) {
  return !s.isEmpty() && s.size() <= 20 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// The opening fields every reply carries, published by the service that read it.
template <class Servico, class Resposta>
void LerCabecalho(Servico& s, const Resposta& r) {
  s.versao = r.versao;
  s.tpAmb = r.tpAmb;
  s.verAplic = r.verAplic;
  s.cStat = r.cStat;
  s.xMotivo = r.xMotivo;
  s.cUF = r.cUF;
}

}  // namespace vd::nfe::servicos
