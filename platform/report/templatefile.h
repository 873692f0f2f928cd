#pragma once
// Our report template files: XML with a format version, one file per print. The file names keep the
// names the installation's folders have always used (as "PedidoVelmo.fr3"); what is inside is ours:
//
//   <report format="1">
//     <page width="210" height="297" left="10" top="10" right="10" bottom="10"
//           copies="1" join="false" sheetWidth="210" sheetHeight="297"/>
//     <variables><variable name="PEDIDO"/></variables>
//     <band kind="masterData" height="5" dataset="ITENS" visible="expr" condition="expr"
//           masterField="" detailField="" startNewPage="false" printOnFirstPage="true">
//       <text x="0" y="0" width="50" height="5" font="DejaVu Sans" size="9" bold="true" italic="false"
//             align="left|center|right" valign="top|middle|bottom" wrap="false" frame="false"
//             format=",0.00">Total: [SUM(ITENS.VALOR)]</text>
//       <line x1="0" y1="0" x2="190" y2="0" width="0.2"/>
//       <box x="0" y="0" width="190" height="10" lineWidth="0.2"/>
//       <image x="0" y="0" width="30" height="15" file="logo.png"/>
//       <barcode x="0" y="0" width="60" height="15" type="code128|ean13|itf" text="true">[X.Y]</barcode>
//       <qrcode x="0" y="0" width="30" height="30" level="L|M|Q|H">[X.Y]</qrcode>
//     </band>
//   </report>
//
// Band kinds: reportTitle, pageHeader, pageFooter, groupHeader, masterData, detailData, groupFooter,
// summary. Sizes in millimetres. An image file is read from the template's own folder and never
// from outside it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/report/model.h"

namespace vd::report {

// Throws ReportError: "Modelo de relatório não encontrado: ..." for a missing file, "Modelo de
// relatório danificado: ..." with the line and the fault for a file that cannot be read as a template.
Template loadTemplate(const QString& path);
// The same from bytes; baseDir is where image files are looked for (empty: images refused).
Template parseTemplate(const QByteArray& xml, const QString& name, const QString& baseDir = {});

// The path of the first folder that holds fileName, or an empty text.
QString findTemplate(const QString& fileName, const QStringList& folders);

}  // namespace vd::report
