REM The fill steps of a walk, run inside the instance: the same calls the bridge makes for each
REM EditFind and Insert, without a round trip over the pipe for each. Returns
REM Array(steps done, whether the search of the next step was done, selection, whether the
REM selection is the text last inserted, how the frame went). At a call the document refuses, it
REM stops and says where, so the bridge repeats that call and reports the refusal as it always does.
REM A step marked in aFromStart searches from the start of the document and is left out when the
REM main text lacks its placeholder: the cover's places after the results.
REM With bFrame the walk's frame goes into the same call: the window shown and the document's
REM start before the steps (AppShow, StartOfDocument), the start again after the last. The frame
REM is told as "unshown" (nothing done: the window would not show), "open" (the steps ran, the
REM start after them is the bridge's) or "done".
REM The document's views are locked for the length of this call and unlocked before it returns,
REM on every path: a caller that gave up waiting leaves no frozen document behind.
Option Explicit

Function FillAll(oDoc As Object, oBody As Object, oSel As Object, bInsert As Boolean, _
                 aFind As Variant, aText As Variant, aFromStart As Variant, _
                 bFrame As Boolean) As Variant
	Dim oSearch As Object
	Dim oStart As Object
	Dim oHit As Variant
	Dim i As Long
	Dim nPart As Integer
	Dim bLocked As Boolean
	Dim bFound As Boolean
	Dim bSkip As Boolean
	Dim sFrame As String
	i = 0
	bFound = False
	sFrame = "open"
	If bFrame Then
		If Not ShowAtStart(oDoc) Then
			sFrame = "unshown"
			GoTo Told
		End If
		oSel = StartCursor(oBody)
		bInsert = False
	End If
	On Error GoTo Refused
	nPart = 0
	oDoc.lockControllers()
	bLocked = True
	oSearch = oDoc.createSearchDescriptor()
	For i = 0 To UBound(aFind)
		nPart = 1
		oSearch.setSearchString(aFind(i))
		bSkip = aFromStart(i)
		REM The search starts at the end of the selection, so an inserted value is never searched.
		If bSkip Then
			If IsNull(oStart) Then oStart = StartCursor(oBody)
			oHit = oDoc.findNext(oStart, oSearch)
		Else
			oHit = oDoc.findNext(oSel, oSearch)
		End If
		If Not IsNull(oHit) Then
			If HasUnoInterfaces(oHit, "com.sun.star.text.XTextCursor") Then
				REM Headers, footers, notes and frames are not the main text: the comparison
				REM refuses their ranges, and a hit there counts as not found.
				nPart = 2
				oBody.compareRegionStarts(oHit, oHit)
				oSel = oHit
				bInsert = False
				bSkip = False
			End If
		End If
		If bSkip Then GoTo LeftOut
Insert:
		nPart = 3
		REM After an insert the insertion point stands behind the text, not around it.
		If bInsert Then oSel.collapseToEnd()
		oSel.setString(aText(i))
		bInsert = True
LeftOut:
	Next i
	bFound = False
	GoTo Finish
Refused:
	REM Basic hands a handler the error's number and text, never the exception itself: every UNO
	REM exception is error 1, and its text begins with the exception's type. The comparison
	REM raises no other type for a range outside the main text.
	REM A step searched from the start is then left out instead.
	bSkip = nPart = 2 And Err = 1 And InStr(Error$, "com.sun.star.lang.IllegalArgumentException") > 0
	If bSkip And aFromStart(i) Then Resume LeftOut
	If bSkip Then Resume Insert
	bFound = nPart = 3
	Resume Finish
Finish:
	REM Still locked: moved after the unlock, the view would lay out every change first.
	If bFrame And i > UBound(aFind) Then
		If ViewAtStart(oDoc) Then sFrame = "done"
	End If
	On Error Resume Next
	If bLocked Then oDoc.unlockControllers()
	On Error GoTo 0
Told:
	FillAll = Array(i, bFound, oSel, bInsert, sFrame)
End Function

REM What the checks before a walk ask of the document, in one call, by the rules of the bridge's
REM searches: for each text whether its first occurrence from the start is in the main text, and
REM then the name of the table and cell it stands in ("" outside a table); for each text marked
REM in aAbove, the texts of the cells above it in its column from the row under the heading; for
REM each pair (aFirst(k), aSecond(k)) of texts found, how their starts compare. Returns
REM Array(found, tables, cells, cells above, comparisons), or Empty when a call failed: the
REM bridge then asks each question itself.
Function Survey(oDoc As Object, oBody As Object, aFind As Variant, aAbove As Variant, _
                aFirst As Variant, aSecond As Variant) As Variant
	Dim oSearch As Object
	Dim oStart As Object
	Dim oHit As Variant
	Dim oTable As Variant
	Dim oCell As Variant
	Dim aHit(), aFound(), aTable(), aCell(), aCells(), aOrder()
	Dim i As Long
	Dim n As Long
	On Error GoTo Failed
	n = UBound(aFind)
	ReDim aHit(n)
	ReDim aFound(n)
	ReDim aTable(n)
	ReDim aCell(n)
	ReDim aCells(n)
	oStart = StartCursor(oBody)
	oSearch = oDoc.createSearchDescriptor()
	For i = 0 To n
		aFound(i) = False
		aTable(i) = ""
		aCell(i) = ""
		aCells(i) = Array()
		oSearch.setSearchString(aFind(i))
		oHit = oDoc.findNext(oStart, oSearch)
		If Not IsNull(oHit) Then
			If HasUnoInterfaces(oHit, "com.sun.star.text.XTextCursor") Then
				Select Case InMain(oBody, oHit)
				Case 1
					aFound(i) = True
					aHit(i) = oHit
				Case -1
					GoTo Failed
				End Select
			End If
		End If
		If aFound(i) Then
			oTable = oHit.getPropertyValue("TextTable")
			oCell = oHit.getPropertyValue("Cell")
			If Not IsEmpty(oTable) And Not IsNull(oTable) And Not IsEmpty(oCell) And Not IsNull(oCell) Then
				aTable(i) = oTable.getName()
				aCell(i) = oCell.getPropertyValue("CellName")
				If aAbove(i) Then aCells(i) = CellsAbove(oTable, aCell(i))
			End If
		End If
	Next i
	aOrder = Array()
	If UBound(aFirst) >= 0 Then ReDim aOrder(UBound(aFirst))
	For i = 0 To UBound(aFirst)
		aOrder(i) = 0
		If aFound(aFirst(i)) And aFound(aSecond(i)) Then
			aOrder(i) = oBody.compareRegionStarts(aHit(aFirst(i)), aHit(aSecond(i)))
		End If
	Next i
	Survey = Array(aFound, aTable, aCell, aCells, aOrder)
	Exit Function
Failed:
	Survey = Empty
End Function

REM 1 in the main text, 0 outside it, -1 when the comparison failed otherwise.
Function InMain(oBody As Object, oHit As Variant) As Integer
	On Error GoTo Outside
	oBody.compareRegionStarts(oHit, oHit)
	InMain = 1
	Exit Function
Outside:
	InMain = -1
	If Err = 1 And InStr(Error$, "com.sun.star.lang.IllegalArgumentException") > 0 Then InMain = 0
End Function

REM A body cursor cannot stand before a table that opens the text: it skips to the paragraph
REM behind it. The start is then the first cell of that table; tables nest in cells, eight deep
REM at most in any form.
Function StartCursor(oBody As Object) As Object
	Dim oText As Object
	Dim oParts As Object
	Dim oFirst As Variant
	Dim aNames As Variant
	Dim oCursor As Object
	Dim nDepth As Integer
	oText = oBody
	For nDepth = 1 To 8
		oParts = oText.createEnumeration()
		If Not oParts.hasMoreElements() Then Exit For
		oFirst = oParts.nextElement()
		If Not HasUnoInterfaces(oFirst, "com.sun.star.text.XTextTable") Then Exit For
		aNames = oFirst.getCellNames()
		If UBound(aNames) < 0 Then Exit For
		oText = oFirst.getCellByName(aNames(0))
	Next nDepth
	oCursor = oText.createTextCursor()
	oCursor.gotoStart(False)
	StartCursor = oCursor
End Function

REM Cells of a plain table are named by column letters and a row number from 1 ("B3"); a cell of
REM a split one ("B3.1.2") has no cells above it here.
Function CellsAbove(oTable As Variant, sCell As String) As Variant
	Dim nLetters As Integer
	Dim nRow As Long
	Dim r As Long
	Dim c As String
	Dim oAbove As Variant
	Dim aAbove()
	CellsAbove = Array()
	nLetters = 0
	Do While nLetters < Len(sCell)
		c = Mid(sCell, nLetters + 1, 1)
		If Not ((c >= "A" And c <= "Z") Or (c >= "a" And c <= "z")) Then Exit Do
		nLetters = nLetters + 1
	Loop
	If nLetters = 0 Or nLetters = Len(sCell) Or Len(sCell) - nLetters > 6 Then Exit Function
	For r = nLetters + 1 To Len(sCell)
		c = Mid(sCell, r, 1)
		If c < "0" Or c > "9" Then Exit Function
	Next r
	nRow = CLng(Mid(sCell, nLetters + 1))
	If nRow <= 2 Then Exit Function
	ReDim aAbove(nRow - 3)
	For r = 2 To nRow - 1
		oAbove = oTable.getCellByName(Left(sCell, nLetters) & r)
		aAbove(r - 2) = ""
		If Not IsNull(oAbove) And Not IsEmpty(oAbove) Then aAbove(r - 2) = oAbove.getString()
	Next r
	CellsAbove = aAbove
End Function

REM AppShow and StartOfDocument as the bridge sends them; False when a call failed, so the bridge
REM makes them itself and reports what went wrong.
Function ShowAtStart(oDoc As Object) As Boolean
	Dim oController As Variant
	Dim oWindow As Variant
	On Error GoTo Failed
	ShowAtStart = False
	oController = oDoc.getCurrentController()
	If Not IsNull(oController) And Not IsEmpty(oController) Then
		oWindow = oController.getFrame().getContainerWindow()
		oWindow.setVisible(True)
		If HasUnoInterfaces(oWindow, "com.sun.star.awt.XTopWindow") Then oWindow.toFront()
	End If
	ShowAtStart = ViewAtStart(oDoc)
	Exit Function
Failed:
End Function

Function ViewAtStart(oDoc As Object) As Boolean
	Dim oController As Variant
	On Error GoTo Failed
	ViewAtStart = False
	oController = oDoc.getCurrentController()
	If Not IsNull(oController) And Not IsEmpty(oController) Then
		If HasUnoInterfaces(oController, "com.sun.star.text.XTextViewCursorSupplier") Then
			oController.getViewCursor().gotoStart(False)
		End If
	End If
	ViewAtStart = True
	Exit Function
Failed:
End Function
