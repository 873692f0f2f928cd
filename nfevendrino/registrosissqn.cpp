// The service tax record U of a service item and the record UA of returned goods that carry IPI.
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/textotxt.h"
#include "platform/core/format.h"

namespace nfevendrino {

QString GeradorTXT::registroU(const Linha& nota, const Linha& item, const Linha& produto, const TributosItem& t) {
  const double valor = vd::roundDecimalText(item.d("NFI_QTDE") * item.d("NFI_VLRUNIT"), 2);
  const double aliquota = t.dados.AliqISSItem;
  const double iss = vd::roundDecimalText(valor * aliquota / 100, 2);
  // The municipality is told only where the recipient's state enables it.
  QString municipio;
  const QString uf = nota.s("NF_CLIUF");
  if (const auto e = estado(uf)) {
    const QString habilita = e->s("EST_HABILITAICMS");
    if (habilita == u"True" || habilita == u"Sim")
      if (const auto cid = cidade(nota.s("NF_CLICIDADE"), uf)) municipio = cid->s("CID_CODMUNIBGE");
  }
  somas_.Servicos += valor;
  somas_.ISS += iss;
  somas_.PISServicos += vd::roundDecimalText(valor * t.dados.AliqPISItem / 100, 2);
  somas_.COFINSServicos += vd::roundDecimalText(valor * t.dados.AliqCOFINSItem / 100, 2);
  return QStringLiteral("U|") + QStringList{decimal(valor),
                                            decimal(aliquota),
                                            decimal(iss),
                                            municipio,
                                            LimpaCaracteres(produto.s("PRO_CODSERVICO").left(5).trimmed()),
                                            LimpaCaracteres(produto.s("PRO_ISSQNSITTRIB").trimmed())}
                                    .join(u'|');
}

QString GeradorTXT::registroUA(const Linha& item) {
  // The validation refuses a returned item without its original quantity; without it no share is told.
  const double original = item.d("NFI_QTDEORIGNALDEVOL");
  const QString percentual = original != 0 ? *FormataCasasDecimais(2, item.d("NFI_QTDE") * 100 / original) : QString();
  return QStringLiteral("UA||") + percentual + u'|' + *FormataCasasDecimais(2, item.d("NFI_TOTALIPI")) + u'|';
}

}  // namespace nfevendrino
