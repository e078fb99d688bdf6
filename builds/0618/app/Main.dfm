object Form1: TForm1
  Left = 192
  Top = 110
  Width = 956
  Height = 640
  Caption = 'Orvanel v.1.0'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  OnCreate = FormCreate
  OnPaint = FormPaint
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 296
    Top = 120
    Width = 337
    Height = 377
    Caption = 'Panel1'
    TabOrder = 0
  end
  object ProgressBar1: TProgressBar
    Left = 24
    Top = 8
    Width = 265
    Height = 25
    Min = 0
    Max = 100
    TabOrder = 1
  end
  object ProgressBar2: TProgressBar
    Left = 624
    Top = 8
    Width = 297
    Height = 25
    Min = 0
    Max = 100
    TabOrder = 2
  end
  object GroupBox1: TGroupBox
    Left = 24
    Top = 48
    Width = 249
    Height = 521
    Caption = 'Source:'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 3
    object ListBox1: TListBox
      Left = 8
      Top = 24
      Width = 233
      Height = 225
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ItemHeight = 13
      ParentFont = False
      TabOrder = 0
      OnClick = ListBox1Click
    end
    object ListBox2: TListBox
      Left = 8
      Top = 312
      Width = 233
      Height = 193
      ItemHeight = 16
      TabOrder = 1
    end
  end
  object GroupBox2: TGroupBox
    Left = 640
    Top = 48
    Width = 257
    Height = 521
    Caption = 'Target:'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 4
    object ListBox3: TListBox
      Left = 8
      Top = 312
      Width = 241
      Height = 193
      ItemHeight = 16
      TabOrder = 0
    end
    object ListBox4: TListBox
      Left = 8
      Top = 24
      Width = 241
      Height = 225
      ItemHeight = 16
      TabOrder = 1
    end
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = 'File'
      object Open1: TMenuItem
        Caption = 'Open Source'
        OnClick = Open1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'Exit'
      end
    end
  end
  object OpenDialog1: TOpenDialog
  end
end
