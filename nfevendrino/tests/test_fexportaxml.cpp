// The XML export: the listed invoices' files copied to the chosen folder, a file already there kept and a missing
// one skipped, the audit text with or without the period; an empty list opens nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>

#include "nfevendrino/fexportaxml.h"
#include "nfevendrino/fnfe.h"
#include "nfevendrino/tests/sefaznfe.h"

using namespace nfevendrino;
using sharedtest::u;

namespace {

// Runs the export on real folders and reads the copied files back. The copy is called directly on
// a dialog whose target is already filled in, while the empty list is tried through the main form.
class ExportaXML : public nfetest::OperacaoSEFAZ {
 protected:
  // A file that cannot be opened reads as empty, so a match with real content also proves that it
  // exists.
  QByteArray ler(const QString& p) const {
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

TEST_F(ExportaXML, TheListedFilesAreCopiedWithoutReplacingAny) {
  const QString origem = pasta.filePath("Arquivos Emissor NFe");
  QDir().mkpath(origem + u("/XMLs"));
  pasta.write(u("Arquivos Emissor NFe/XMLs/K1-NFe.xml"), "<nfe1/>");
  pasta.write(u("Arquivos Emissor NFe/XMLs/K3-NFe.xml"), "<nfe3/>");
  const QString destino = pasta.filePath("contador");
  QDir().mkpath(destino);
  // K1 is in the source alone, K2 nowhere and K3 in both with different content: copied, skipped
  // and kept.
  pasta.write(u("contador/K3-NFe.xml"), "<antigo/>");
  const struct {
    const char* inicio;
    const char* fim;
    const char* texto;
  } casos[] = {
      {"01/12/2026", "16/12/2026", "Copiado Arquivo(s) XML do Periodo 01/12/2026 a 16/12/2026. Para o Diretório: "},
      {"  /  /    ", "  /  /    ", "Copiado Arquivo(s) XML. Para o Diretório: "},
  };
  // The second pass finds K1 already copied by the first. The log is emptied so that the audit
  // holds the current pass's row alone.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    c->execSQL(u("DELETE FROM LOGOPERACAO"));
    TFExportaXML d(*emissor, origem, {u("K1"), u("K2"), u("K3")}, u(caso.inicio), u(caso.fim));
    d.Edt_Destino->setText(destino);
    sharedtest::ScriptedDialogs s;
    s->expect(u("VENDRINO"), u("Deseja realmente copiar os arquivos XMLs para a pasta?")).answer(vd::MsgDlgBtn::Yes);
    aviso(s, u("Operação concluída com sucesso!"));
    d.BTCopiarClick();
    EXPECT_EQ(ler(destino + u("/K1-NFe.xml")), "<nfe1/>");
    EXPECT_FALSE(QFile::exists(destino + u("/K2-NFe.xml")));
    EXPECT_EQ(ler(destino + u("/K3-NFe.xml")), "<antigo/>");
    EXPECT_EQ(auditoria(), QStringList{u(caso.texto) + destino});
  }
}

TEST_F(ExportaXML, NoListedInvoiceOpensNothing) {
  // Granted so that the empty list, not a missing right, ends the click.
  direito("4.32.02.005");
  TFNFe f(*emissor);
  sharedtest::ScriptedDialogs s;
  aviso(s, u("Não há nenhuma NF-e para ser exportado! Verifique o período informado!"));
  f.BTExportarXMLClick();
}

}  // namespace
