// Writing a 50-item NF-e from its model and reading it back, against libxml2 serialising and
// parsing the same document (the least any XML writer or reader of that text does). The sides run
// in turns, several rounds; minimum and median of each are printed.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QTimeZone>
#include <cstdio>

#include "bench/medida.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"

using namespace vd::nfe;

namespace {
// Builds one fixed invoice in memory, writes it once to text, and uses that text as the common
// input of four timed sides. The text is also parsed into a libxml2 tree, which the serialising
// side dumps again and again, while the two reading sides start from the text itself. The sides
// stand in the vector as two pairs, writing then reading, and the comparisons at the end pick them
// by index. The model, the text and the tree are shared by reference, so they must outlive the
// rounds.
vd::Currency C(const char* s) {
  // The parsed result is dereferenced without a test, so the argument has to be a well-formed
  // amount such as "19.90".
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
  // A fixed date, not the current one, keeps the document the same from run to run.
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
  // Copies the address as it stands here, so the issuer's fields have to be filled before this
  // line.
  n.Dest.EnderDest = n.Emit.EnderEmit;
  n.Dest.IE = QStringLiteral("987654321098");
  for (int i = 1; i <= 50; ++i) {
    // The reference edits the item inside the list; a copy would leave the added item blank.
    auto& it = n.Det.Add();
    it.Prod.nItem = i;
    it.Prod.cProd = QString::number(i);
    it.Prod.xProd = QStringLiteral("PRODUTO NUMERO %1").arg(i);
    it.Prod.NCM = QStringLiteral("61091000");
    it.Prod.CFOP = QStringLiteral("5102");
    it.Prod.uCom = it.Prod.uTrib = QStringLiteral("UN");
    it.Prod.qCom = it.Prod.qTrib = C("2");
    it.Prod.vUnCom = it.Prod.vUnTrib = 9.95;
    // The amounts agree with each other: 2 x 9.95 = 19.90, and 18% of that is 3.582, rounded to
    // 3.58.
    it.Prod.vProd = C("19.90");
    it.Imposto.ICMS.vBC = C("19.90");
    it.Imposto.ICMS.pICMS = C("18");
    it.Imposto.ICMS.vICMS = C("3.58");
    it.Imposto.PIS.vBC = it.Imposto.COFINS.vBC = C("19.90");
  }
  // 50 items of 19.90 make 995.00; changing the item count or price means changing this total too.
  n.Total.ICMSTot.vProd = n.Total.ICMSTot.vNF = C("995.00");
  return n;
}
}  // namespace

int main(int argc, char** argv) {
  const int documentos = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
  const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  // Set before the first document is written, so the text prepared here and the timed writes use
  // the same offset.
  setFusoHorario(QTimeZone(-3 * 3600));
  TNFe modelo = documento();
  TNFeW w(modelo);
  w.GerarXML();
  const QString xml = w.Gerador.ArquivoFormatoXML;
  // libxml2 reads these bytes, while the layer's reader takes the QString, so neither side's time
  // includes this conversion.
  const QByteArray utf8 = xml.toUtf8();
  xmlDocPtr arvore = xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", XML_PARSE_NONET);
  if (!arvore) {
    std::fprintf(stderr, "documento ilegível para o libxml2\n");
    return 1;
  }

  std::vector<bench::Lado> lados{
      {"camada: escrever o documento do modelo",
       [&] {
         // The time of the whole batch is divided by its size: 100 documents in 50 ms count as 0.5
         // ms each.
         return bench::cronometrar(documentos,
                                   [&] {
                                     // The copy of the model is made inside the timed closure, so
                                     // its cost belongs to the layer's writing time.
                                     TNFe n = modelo;
                                     TNFeW e(n);
                                     e.GerarXML();
                                   }) /
                documentos;
       }},
      {"libxml2: serializar a mesma árvore (xmlDocDumpMemoryEnc)",
       [&] {
         return bench::cronometrar(documentos,
                                   [&] {
                                     xmlChar* mem = nullptr;
                                     int tamanho = 0;
                                     xmlDocDumpMemoryEnc(arvore, &mem, &tamanho, "UTF-8");
                                     // The dump allocates a new buffer on each call and the caller
                                     // owns it; without this every repetition would leak one.
                                     xmlFree(mem);
                                   }) /
                documentos;
       }},
      {"camada: ler o texto para o modelo",
       [&] {
         return bench::cronometrar(documentos,
                                   [&] {
                                     // A new model for each reading, so no items carry over from
                                     // the previous one.
                                     TNFe n;
                                     TNFeR r(n);
                                     r.Leitor.setArquivo(xml);
                                     r.LerXML();
                                   }) /
                documentos;
       }},
      {"libxml2: ler o mesmo texto para uma árvore (xmlReadMemory)",
       [&] {
         return bench::cronometrar(
                    documentos,
                    [&] {
                      // The tree is freed within the timing, just as the model on the layer's side
                      // is destroyed at the end of its closure.
                      xmlFreeDoc(xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", XML_PARSE_NONET));
                    }) /
                documentos;
       }},
  };
  bench::intercalar(lados, rodadas);
  // The serialising side reads this tree in every round, so it can be freed only after the rounds
  // end.
  xmlFreeDoc(arvore);
  std::printf("NF-e de 50 itens (%lld caracteres), %d documentos por rodada, %d rodadas, ms por documento\n",
              static_cast<long long>(xml.size()), documentos, rodadas);
  std::printf("escrita:\n");
  bench::comparar(lados[0], lados[1]);
  std::printf("leitura:\n");
  bench::comparar(lados[2], lados[3]);
  return 0;
}
