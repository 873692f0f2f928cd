// Documents per second for writing and for reading back a 50-item NF-e.
#include <QElapsedTimer>
#include <QTimeZone>
#include <cstdio>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"

using namespace vd::nfe;

namespace {
vd::Currency C(const char* s) {
  return *vd::Currency::parse(QString::fromLatin1(s));
}

TNFe documento() {
  TNFe n;
  n.infNFe.setVersao(3.10);
  n.Ide.cUF = 35;
  n.Ide.cNF = 12345678;
  n.Ide.natOp = QStringLiteral("VENDA");
  n.Ide.modelo = 55;
  n.Ide.serie = 1;
  n.Ide.nNF = 1;
  n.Ide.dEmi = vd::TDateTime::fromDateTime(QDateTime(QDate(2016, 12, 10), QTime(10, 0)));
  n.Ide.tpNF = tnSaida;
  n.Ide.cMunFG = 3550308;
  n.Ide.verProc = QStringLiteral("bench");
  n.Emit.CNPJCPF = QStringLiteral("11222333000181");
  n.Emit.xNome = QStringLiteral("LOJA");
  n.Emit.EnderEmit.xLgr = QStringLiteral("RUA A");
  n.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
  n.Emit.EnderEmit.cMun = 3550308;
  n.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
  n.Emit.EnderEmit.UF = QStringLiteral("SP");
  n.Emit.IE = QStringLiteral("123456789012");
  n.Dest.CNPJCPF = QStringLiteral("11444777000161");
  n.Dest.xNome = QStringLiteral("CLIENTE");
  n.Dest.EnderDest = n.Emit.EnderEmit;
  n.Dest.IE = QStringLiteral("987654321098");
  for (int i = 1; i <= 50; ++i) {
    auto& it = n.Det.Add();
    it.Prod.nItem = i;
    it.Prod.cProd = QString::number(i);
    it.Prod.xProd = QStringLiteral("PRODUTO NUMERO %1").arg(i);
    it.Prod.NCM = QStringLiteral("61091000");
    it.Prod.CFOP = QStringLiteral("5102");
    it.Prod.uCom = it.Prod.uTrib = QStringLiteral("UN");
    it.Prod.qCom = it.Prod.qTrib = C("2");
    it.Prod.vUnCom = it.Prod.vUnTrib = 9.95;
    it.Prod.vProd = C("19.90");
    it.Imposto.ICMS.vBC = C("19.90");
    it.Imposto.ICMS.pICMS = C("18");
    it.Imposto.ICMS.vICMS = C("3.58");
    it.Imposto.PIS.vBC = it.Imposto.COFINS.vBC = C("19.90");
  }
  n.Total.ICMSTot.vProd = n.Total.ICMSTot.vNF = C("995.00");
  return n;
}
}  // namespace

int main() {
  setFusoHorario(QTimeZone(-3 * 3600));
  TNFe modelo = documento();
  TNFeW w(modelo);
  w.GerarXML();
  const QString xml = w.Gerador.ArquivoFormatoXML;
  const int vezes = 300;

  QElapsedTimer t;
  t.start();
  for (int i = 0; i < vezes; ++i) {
    TNFe n = modelo;
    TNFeW e(n);
    e.GerarXML();
  }
  const double escrita = vezes * 1000.0 / qMax<qint64>(1, t.elapsed());

  t.restart();
  for (int i = 0; i < vezes; ++i) {
    TNFe n;
    TNFeR r(n);
    r.Leitor.setArquivo(xml);
    r.LerXML();
  }
  const double leitura = vezes * 1000.0 / qMax<qint64>(1, t.elapsed());
  std::printf("NF-e with 50 items (%lld characters)\n", static_cast<long long>(xml.size()));
  std::printf("write: %.1f documents/s\nread:  %.1f documents/s\n", escrita, leitura);
  return 0;
}
